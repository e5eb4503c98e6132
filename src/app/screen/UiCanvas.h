#pragma once
// How the widget canvas meets a window of any shape. Scenes are laid out for 1920x1080;
// the canvas keeps that whole area on screen at one uniform scale and grows in the other
// direction (wider on 19.5:9 phones, taller on 4:3 tablets), so anchored widgets follow
// their edges and nothing is stretched. The painter, the ad overlay and the layout
// checker all place things through this one model.
// The player's interface size (the settings' "Interface size", 1 = as laid out) scales
// the widgets: at 0.8 everything is drawn 80% as big, so the canvas is 1.25 times as
// large each way and anchored widgets move apart towards their edges. Above 1 the canvas
// shrinks below 1920x1080, and widgets anchored apart can meet: the layout checker
// proves the sizes the settings offer.
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

namespace ads {
struct BannerRecord;
}

// The screen the interface is laid out on. A desktop window has the defaults; the browser
// tells the game its own (a phone: a touch screen, dense, with a notch or round corners).
// On a touch screen every widget that can be pressed is at least kTouchTarget CSS pixels
// on its short side (grown about its centre, with what it holds), the driving controls
// kTouchControl; the canvas keeps within the safe area, and pictures flush with its edge
// bleed out to the screen's.
struct ScreenProfile {
  bool touch = false;
  float pixelsPerCss = 1;                             // window pixels per CSS pixel
  float insetL = 0, insetT = 0, insetR = 0, insetB = 0;  // the safe area's insets, CSS pixels
  static constexpr float kTouchTarget = 44, kTouchControl = 48;
};

struct UiCanvas {
  float scale = 1;                    // window pixels per canvas unit
  float width = 1920, height = 1080;  // the canvas in its own units
  int pixelsW = 1920, pixelsH = 1080;
  float interfaceSize = 1;            // the player's choice it was made with
  float originX = 0, originY = 0;     // window pixels from the top-left to the canvas (the safe area)
  float minTarget = 0;                // canvas units: the short side a pressable widget keeps at least
  ScreenProfile screen;

  // The canvas of a window at the interface size and on the screen in force.
  static UiCanvas forWindow(int pixelsW, int pixelsH);
  static UiCanvas forWindow(int pixelsW, int pixelsH, float interfaceSize);
  static UiCanvas forWindow(int pixelsW, int pixelsH, float interfaceSize, const ScreenProfile& screen);
  // The screen every later forWindow(w, h) lays out on (the browser sets it as it changes).
  static void setScreen(const ScreenProfile& screen);
  static const ScreenProfile& currentScreen();
  // Canvas units of so many CSS pixels.
  float cssToCanvas(float css) const { return css * screen.pixelsPerCss / scale; }
  // The interface size every later forWindow(w, h) uses; the window sets it from the
  // player's settings before each frame (a size outside 0.5..2 is taken as 1).
  static void setInterfaceSize(float size);
  static float currentInterfaceSize();
  // Window pixels (origin top-left) of a canvas rectangle (origin bottom-left).
  struct Box {
    float x0, y0, x1, y1;
  };
  Box toWindow(const Rect& r) const;
  Rect rectOf(const GameObject& go) const { return canvasRect(go, width, height, minTarget); }
  // Window pixels to canvas units (origin bottom-left).
  float canvasX(float px) const { return (px - originX) / scale; }
  float canvasY(float py) const { return height - (py - originY) / scale; }
  // Where a banner stands, in canvas units (banners are measured in units of a
  // 1280-wide reference screen, so one unit is 1.5 canvas units at interface size 1; a
  // banner is the ad network's, so its size on screen does not follow the interface size).
  Rect bannerRect(const ads::BannerRecord& b) const;
};

// Every active canvas of the loaded scenes in drawing order (sorting order, then
// hierarchy order). A canvas inside another is drawn in its own turn, not with its outer
// one: a panel can so be raised above a later sibling (mode 2's levels over the loading
// screen). Drawing a canvas stops at the canvases inside it. Fills `out`, whose capacity
// is kept: the window's walk each frame allocates nothing.
void canvasesInDrawOrder(std::vector<GameObject*>& out);
// The dashboard arrows of the shown trucks' indicator lamps that are indicating now: the HUD
// hides an arrow to indicate, and the window then draws it blinking in step with the lamps.
void indicatingArrows(std::vector<GameObject*>& out);

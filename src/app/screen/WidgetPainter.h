#pragma once
// Draws every active widget of the loaded scenes at its rectangle, scaled from the
// 1920x1080 reference canvas to the window, and finds what a pointer presses. Clicks go
// through Button::Click and drags through Slider::setValue, as the scenario runner's do.
#include <string>
#include <unordered_map>
#include <vector>

#include "app/screen/MirrorPainter.h"
#include "app/screen/TextLayout.h"
#include "app/screen/UiCanvas.h"
#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

struct ImDrawList;
class UiFonts;

class WidgetPainter {
 public:
  using Box = UiCanvas::Box;
  // Window pixels (origin top-left) of a canvas rectangle in a window of this size.
  static Box toWindow(const Rect& r, int width, int height) { return UiCanvas::forWindow(width, height).toWindow(r); }

  // Draws all canvases in sorting order; remembers what can be pressed.
  void draw(ImDrawList& dl, const UiFonts& fonts, int width, int height);
  // Presses the topmost interactable button or slider under (x, y); true when something took it.
  bool press(float x, float y);
  // The back key: presses the topmost shown button marked as its panel's way back
  // (Button::cancel) that the player could press now; true when one took it.
  bool pressCancel();
  // Moves the slider being dragged, if any.
  void drag(float x);
  void release() { dragging_.reset(); }
  bool dragging() const { return static_cast<bool>(dragging_); }
  // The topmost widget object of any kind under (x, y) (on-screen driving controls).
  GameObject* objectAt(float x, float y) const;
  // How rear views (RearView widgets) get the scene drawn into them; none: their glass stays dark.
  void setViewDrawer(ViewDrawer d) { mirrors_.setDrawer(std::move(d)); }
  // A pause or result screen (a backdrop) was drawn in the last frame: it has the screen,
  // so the on-screen driving controls step aside.
  bool backdropShown() const { return backdrop_; }

 private:
  struct Hit {
    Box box;
    Ref<GameObject> object;
    Ref<Button> button;
    Ref<Slider> slider;
    bool blocks = false;
  };
  // backed: an opaque image of an ancestor lies behind (else texts are edged).
  void paint(GameObject& go, ImDrawList& dl, const UiFonts& fonts, const UiCanvas& canvas, bool enabledParent, bool backed);
  void setSlider(Slider& s, const Box& b, float x);
  // A text widget's lines as last laid out, kept until its text, font size, alignment or
  // rectangle change; those of texts not drawn for kForgetFrames frames are dropped.
  struct LaidOut {
    std::string text, alignment;
    int fontSize = 0;
    Rect rect{-1, -1, -1, -1};
    TextBlock block;
    int lastFrame = 0;
  };
  static constexpr int kForgetFrames = 600;
  const TextBlock& laidOut(const Text& t, const Rect& r);
  std::unordered_map<const Text*, LaidOut> layouts_;
  int frame_ = 0;
  std::vector<GameObject*> canvases_;  // this frame's, in drawing order (kept: no allocation)
  std::vector<Hit> hits_;  // in drawing order: the last one is on top
  Ref<Slider> dragging_;
  Box dragBox_{};
  std::vector<GameObject*> blinking_;  // hidden arrows drawn this frame, as the lamps are lit
  MirrorPainter mirrors_;
  bool backdrop_ = false;
};

// A rounded rectangle shaded from top to bottom.
void paintShaded(ImDrawList& dl, UiCanvas::Box b, Color top, Color bottom, float rounding);

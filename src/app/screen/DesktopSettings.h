#pragma once
// The desktop's own settings, kept in the save store under keys of our own (the Desktop
// keys of platform/store/SaveSchema.h; none of them is a key the game's scripts use): full
// screen, vertical sync, master volume, the interface size in percent (one of
// interfaceSizes()), the 3D resolution (the render scale in percent, one of renderScales();
// 0 automatic), the window's place and size, and the key bindings (KeyBindings.h).
// The graphics choice is Save::GraphicsQuality (0 low, 1 medium, 2 high); the section shows
// the quality the renderer really runs and sets the stored one.
// SettingsOverlay draws the settings section inside the menu's settings panel (the
// object tagged "DesktopSettings" gives its rectangle) and the F1 controls help.
#include <functional>
#include <optional>
#include <span>

#include "app/screen/UiCanvas.h"

class UiFonts;

namespace DesktopSettings {
bool fullscreen();
void setFullscreen(bool on);
bool vsync();
void setVsync(bool on);
// The stored graphics choice (0..2), or none: then the renderer's choice for the device runs.
std::optional<int> storedGraphicsQuality();
void setGraphicsQuality(int q);
float masterVolume();
void setMasterVolume(float v);
// The interface sizes offered, in percent, smallest first (the layout checker proves
// each end clean): on a desktop up to the size laid out, on a touch screen from it upwards.
std::span<const int> interfaceSizes(bool touch);
std::span<const int> interfaceSizes();  // on the screen in force (UiCanvas::currentScreen)
// The stored interface size; a stored value that is not one of those offered is said
// once in the log and read as 100.
int interfaceSize();
void setInterfaceSize(int percent);
// The 3D pass's render scales offered, in percent; 0 (the first) is automatic.
std::span<const int> renderScales();
// The stored render scale; a stored value not offered is said once in the log and read as 0.
int renderScale();
void setRenderScale(int percent);

struct Place {
  int x = 0, y = 0, w = 0, h = 0;
  bool valid = false;  // nothing remembered yet, or a value out of range
};
Place place();
void setPlace(const Place& p);
}  // namespace DesktopSettings

// What the overlay asks of the window, and what it shows of it.
struct WindowControls {
  std::function<void(bool)> fullscreen;
  std::function<void(bool)> vsync;
  std::function<int()> quality;  // the graphics quality the renderer runs (0..2)
  bool fullscreenNow = false;  // the window (or the page) fills the screen now
  bool vsyncRow = true;        // the frame pacing is the window's to choose (not a browser's)
  bool keyRows = true;         // a keyboard is at hand (not on a phone)
  std::function<void(int percent)> renderScale = {};  // the 3D resolution chosen (0: automatic)
};

class SettingsOverlay {
 public:
  // Draws the settings section (when its panel is shown) and the help (when asked for).
  void draw(const UiCanvas& canvas, const UiFonts& fonts, const WindowControls& window);
  void toggleHelp() { help_ = !help_; }
  bool helpShown() const { return help_; }
  // A key press while a binding waits for its new key: true when it took the key
  // (Escape gives up the change).
  bool takeKey(int scancode);
  bool waitingForKey() const { return waiting_ >= 0; }
  // Closes the help; true when it was open (Escape closes it before anything else).
  bool closeHelp();

 private:
  void drawSection(const UiCanvas& canvas, const UiFonts& fonts, const WindowControls& window);
  void drawHelp(const UiCanvas& canvas, const UiFonts& fonts);
  void interfaceSizeSlider();
  bool help_ = false;
  int sizeDragged_ = -1;  // the interface size being dragged to: applied when let go
  int waiting_ = -1;  // the action whose new key is awaited
};

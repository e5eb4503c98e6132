#pragma once
// The desktop's own settings, kept in the save store under keys of our own (none of them
// is a key the game's scripts use):
//   "Desktop.Fullscreen" 0/1, "Desktop.VSync" 0/1 (1), "Desktop.MasterVolume" 0..1 (1),
//   "Desktop.Scale" the interface size in percent (one of interfaceSizes(); 100),
//   "Desktop.Window.X/Y/W/H" the window's place and size, and the key bindings
//   ("Desktop.Key.*", KeyBindings.h). The graphics choice is the renderer's own
//   "GraphicsQuality" (0 low, 1 medium, 2 high), which the section shows and sets.
// SettingsOverlay draws the settings section inside the menu's settings panel (the
// object tagged "DesktopSettings" gives its rectangle) and the F1 controls help.
#include <functional>
#include <span>

#include "app/desktop/UiCanvas.h"

class UiFonts;

namespace DesktopSettings {
bool fullscreen();
void setFullscreen(bool on);
bool vsync();
void setVsync(bool on);
int graphicsQuality();
void setGraphicsQuality(int q);
float masterVolume();
void setMasterVolume(float v);
// The interface sizes offered, in percent, smallest first (the layout checker proves
// each end clean).
std::span<const int> interfaceSizes();
// The stored interface size; a stored value that is not one of those offered is said
// once in the log and read as 100.
int interfaceSize();
void setInterfaceSize(int percent);

struct Place {
  int x = 0, y = 0, w = 0, h = 0;
  bool valid = false;  // nothing remembered yet, or a value out of range
};
Place place();
void setPlace(const Place& p);
}  // namespace DesktopSettings

// What the overlay asks of the window.
struct WindowControls {
  std::function<void(bool)> fullscreen;
  std::function<void(bool)> vsync;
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

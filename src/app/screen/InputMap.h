#pragma once
// Keyboard, gamepad and on-screen driving controls to the engine's input, the truck's
// drive input and the walking driver's input. WASD drive and walk, space brakes; the
// arrow keys and letters reach scripts as keys. Digital steering (keys, on-screen arrows)
// eases towards full lock and back; analogue steering (stick, wheel, tilt) applies at once.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "app/screen/UiCanvas.h"

#include "platform/core/Math.h"

union SDL_Event;
struct ImDrawList;
class UiFonts;
struct ImVec2;
class WidgetPainter;

class InputMap {
 public:
  ~InputMap();
  void openGamepads();
  // Keys, gamepad buttons and axes; returns true when the event was used.
  bool handle(const SDL_Event& e);
  // A pointer held on the on-screen driving controls (window pixels), or released. Each
  // touch is a pointer of its own (gas and steering held at once); id 0 is the mouse.
  void pointer(long long id, bool down, float x, float y);
  void pointer(bool down, float x, float y) { pointer(0, down, x, y); }
  // The device's tilt to the right, -1..1 (the window stands in with the pointer's position).
  void tilt(float right) { tilt_ = right; }
  // Sets this frame's drive and walk input. cameraYaw: degrees, for walking relative to the
  // view; dt: real seconds since the last frame, for the digital steering's ease.
  void apply(int width, int height, float cameraYaw, float dt);
  // Draws the on-screen driving controls of the current control type (when shown).
  void drawControls(ImDrawList& dl, const UiFonts& fonts, int width, int height);
  bool pointerOnControls(float x, float y, int width, int height) const;
  // While a pause or result screen covers the level the controls are neither drawn nor
  // pressed (a press there goes to the screen's buttons), and what was held lets go.
  void setCovered(bool covered);
  // The controls are shown and the control type is tilt.
  bool steersByTilt() const;

 private:
  std::array<bool, 8> keys_{};  // W A S D Space
  float padThrottle_ = 0, padReverse_ = 0, padSteer_ = 0;
  float tilt_ = 0, digitalSteer_ = 0;
  int impactsFelt_ = 0;  // the driven truck's knocks already passed to the gamepads
  void rumbleOnImpacts();
  bool padBrake_ = false;
  bool covered_ = false;
  bool shown() const;
  struct Pointer {
    long long id;
    float x, y;
  };
  std::vector<Pointer> pointers_;  // held on the controls now
  bool heldIn(ImVec2 a, ImVec2 b) const;
  void* pads_[4] = {};
};

// Where the on-screen driving controls stand now (none while they are hidden), in canvas
// units, by name: the layout checker keeps widgets off them.
std::vector<std::pair<std::string, Rect>> drivingControlRects(const UiCanvas& canvas);

#pragma once
// The game window: an SDL window with an OpenGL 3.3 core context, Dear ImGui for the
// widgets, an off-screen frame that screenshots read, the renderer and the sound mixer.
#include <memory>
#include <string>

union SDL_Event;

class GameWindow {
 public:
  GameWindow();
  ~GameWindow();
  // Opens the window; "" or why it cannot. keepFrames: draw into an off-screen frame that
  // screenshot() can read after any number of frames (costs a copy per frame).
  std::string open(int width, int height, bool withSound, bool keepFrames);
  // Draws the frame (3D, widgets, controls, ads) into the off-screen frame and shows it.
  void render();
  void present();
  // Draws the screen that says why the game cannot start (instead of a frame of the game).
  void showError(const std::string& reason);
  // Handles one window event (input, focus, minimise); false on a request to close.
  bool handle(const SDL_Event& e);
  // Applies the player's saved display settings (place and size, full screen, vertical
  // sync) and remembers the window's place from now on. Needs the store open.
  void applySavedSettings();
  // Feeds this frame's held input (not while a scenario drives the game).
  void applyInput();
  void mix(double dt);
  // The device's tilt from its orientation sensor, -1 (left) .. 1 (right); from then on the
  // mouse no longer stands in for it.
  void tilt(float right);
  // The on-screen driving controls are shown and steer by tilt now.
  bool steersByTilt() const;
  // Keeps the first frame drawn once the game's real time reaches `seconds` (scenario runs).
  void captureAt(double seconds);
  // Writes the kept frame, else the last rendered one, as a PNG; "" or the error.
  std::string screenshot(const std::string& file) const;
  // Pushes a left click at window pixel (x, y) through the event queue.
  static void pushClick(int x, int y);
  // Pushes a key going down or up (an SDL scancode), with Alt held when asked.
  static void pushKey(int scancode, bool down, bool alt);
  bool minimised() const;
  int width() const;
  int height() const;
  int drawCalls() const;  // the 3D pass's
  int interfaceDrawCalls() const;
  // The graphics quality drawn with (0 low .. 2 high), as the settings show it: the stored
  // choice, else the renderer's for the device.
  int graphicsQuality() const;
  // Benchmarks: the 3D frame, the rear views drawn into it and the interface are each timed
  // from an idle pipeline to the end of their drawing; their milliseconds in the last frame.
  void timePasses(bool on);
  // Fixes the 3D quality (0 low .. 2 high) instead of the saved or the device's default.
  void fixQuality(int quality);
  struct PassTimes {
    double scene = 0, views = 0, interface = 0;
  };
  PassTimes passTimes() const;
  // The 3D pass's render scale (GlRenderer::setRenderScale; 0: automatic) and its value now.
  void setRenderScale(float scale);
  float renderScale() const;
  // Playing: one whole frame's milliseconds, for the automatic render scale.
  void frameTime(double ms);
  // True when the last frame drew the 3D world (a scene with a camera).
  bool drewWorld() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// True when a window with an OpenGL 3.3 context can be opened here.
bool canOpenWindow();

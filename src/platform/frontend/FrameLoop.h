#pragma once
// What every frontend (the window, the browser page, the headless runner) shares: the game's
// start-up and its frames, one at a time. The differences between frontends are parameters:
// the time a frame runs with, where time spent minimised goes, and what each frontend feeds
// into the frame (input), draws and plays. Who calls frame() is the frontend's own business
// (a loop in the window, requestAnimationFrame in the page, a scenario in the runner).
//
// A frame of the loop is Engine::runFrame with the frontend's parts in their phases:
//   Input phase   the input system samples, then the feeds in the order added (the held
//                 driving and walking input, a recorder noting it) - before any Start,
//                 fixed step or Update of the frame
//   Render phase  the frontend draws (never while minimised: no frame runs then)
//   Audio phase   the frontend mixes the frame's sound
// The parts belong to the engine that was current when they were given: a fresh process
// state (a scenario's new launch) needs them given again.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Hooks.h"

class FrameLoop {
 public:
  struct Options {
    // The real duration a frame runs with, from the measured one; empty: as measured.
    std::function<double(double measured)> frameTime;
    // Real time spent minimised; empty: the engine's real clock runs on by it.
    std::function<void(double measured)> away;
  };
  FrameLoop() = default;
  explicit FrameLoop(Options o) : options_(std::move(o)) {}
  FrameLoop(const FrameLoop&) = delete;
  FrameLoop& operator=(const FrameLoop&) = delete;

  // The page's frame time: within 0.1 ms and 1 s, whatever the browser measured.
  static double withinPageLimits(double measured);

  // Start-up: `open` (the scene list, the store, the services and the frontend's own part;
  // "" or the error that stops the game), then the first scene. "" or the error; after an
  // error nothing stays half-open: the store is closed again.
  std::string start(const std::function<std::string()>& open, int scene);

  // The frontend's parts of every frame, for as long as this loop lives.
  void feedInput(std::function<void(double dt)> feed);
  void draw(std::function<void()> render);
  void mix(std::function<void(double dt)> mixer);
  // Takes the parts out of the frame (before they are given again to a fresh engine).
  void clearParts() { parts_.clear(); }

  // One frame of `measured` real seconds; minimised, no frame runs (nothing is drawn, no
  // script runs) and the real clock runs on. False once a quit was asked for (the frame
  // that asked, or one asked for since the last, has run): the frontend ends the game with
  // end() once its own last steps are done, and no frame runs after that.
  bool frame(double measured, bool minimised);
  // The orderly end, once: OnApplicationQuit on every live behaviour, the engine's quit
  // hooks, then the store saved and closed.
  static void end();

 private:
  Options options_;
  std::vector<Hook> parts_;
};

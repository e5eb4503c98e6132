/*
 * Joins a frontend to the engine: start() opens everything and loads the first scene, the three
 * registrars keep their phase hooks in parts_, and frame() either runs one engine frame or only
 * lets time pass.
 */
#include "platform/frontend/FrameLoop.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefs.h"

// A 5 s stall becomes 1.0, and a measured 0 becomes 0.0001, so the frame time stays above zero.
double FrameLoop::withinPageLimits(double measured) { return std::clamp(measured, 1e-4, 1.0); }

std::string FrameLoop::start(const std::function<std::string()>& open, int scene) {
  std::string err = open();
  if (err.empty()) err = Engine::get().loadSceneNow(scene);
  if (!err.empty()) Store::close();
  return err;
}

void FrameLoop::feedInput(std::function<void(double dt)> feed) {
  parts_.push_back(Engine::get().addPhaseHook(FramePhase::Input, std::move(feed)));
}

void FrameLoop::draw(std::function<void()> render) {
  parts_.push_back(Engine::get().addPhaseHook(FramePhase::Render, [render = std::move(render)](double) { render(); }));
}

void FrameLoop::mix(std::function<void(double dt)> mixer) {
  parts_.push_back(Engine::get().addPhaseHook(FramePhase::Audio, std::move(mixer)));
}

bool FrameLoop::frame(double measured, bool minimised) {
  Engine& e = Engine::get();
  if (e.isShutDown()) return false;
  if (minimised) {
    if (options_.away) options_.away(measured);
    else e.advanceRealTimeWithoutFrames(measured);
    return true;
  }
  e.runFrame(options_.frameTime ? options_.frameTime(measured) : measured);
  return !e.quitRequested();
}

// A second call does nothing. The engine shuts down first, so quit handlers still find the store
// open.
void FrameLoop::end() {
  Engine& e = Engine::get();
  if (e.isShutDown()) return;
  e.shutdown();
  Store::close();
}

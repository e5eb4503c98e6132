#pragma once
// The engine: a thin owner of the clock (Clock.h), the scheduler of timed work
// (Scheduler.h), the lifecycle of behaviours (Lifecycle.h) and the loaded scenes. It runs
// the frame, whose order is written once, in Engine::runFrame (Engine.cpp):
//   1. advance time
//   2. perform a scene load requested in the previous frame (and advance async loads)
//   3. input (the Input phase): the input system samples the frame's keys and touches,
//      then the frontend's hooks feed the held driving and walking input
//   4. pending Starts (a behaviour activated during a Start starts in the same frame);
//      in the first frame, the app's first focus right after them
//   5. fixed steps of 0.02 s scaled time, each: the behaviours' FixedUpdates, then the
//      FixedStep phase (physics, then trigger callbacks after the step)
//   6. Updates
//   7. service callbacks queued with post()
//   8. routines whose wait is over
//   9. delayed calls (Invoke) that are due
//  10. tweens
//  11. animator IK pass
//  12. render (desktop only) and audio
//  13. end-of-frame destroys: last, so that nothing in this frame sees freed objects
// Systems outside core/ (input, audio, physics, tweens, the window) join the frame at their
// phase; core/ knows none of them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Hooks.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"

enum class FramePhase { Input, FixedStep, Tween, IK, Render, Audio, Count };

// A system that takes part in every frame of every engine at one phase, registered once per
// process from the system's own file: static const FrameSystem input(FramePhase::Input, fn).
// It runs before the hooks added to the current engine for that phase, and leaves the frame
// when the object goes.
class FrameSystem {
 public:
  FrameSystem(FramePhase phase, void (*run)(double));

 private:
  Hook hook_;
};

class Engine {
 public:
  static Engine& get();
  // Drops every scene, routine and hook and resets time: a fresh process state.
  static void reset();
  // Destroys the frames of routines still waiting (they keep their objects alive).
  ~Engine();

  // --- time ---
  const Clock& clock() const { return clock_; }
  double time() const { return clock_.time(); }
  double realtimeSinceStartup() const { return clock_.realtimeSinceStartup(); }
  float deltaTime() const { return static_cast<float>(clock_.deltaTime()); }
  float unscaledDeltaTime() const { return static_cast<float>(clock_.unscaledDeltaTime()); }
  float timeScale() const { return static_cast<float>(clock_.timeScale()); }
  void setTimeScale(float s) { clock_.setTimeScale(s); }
  int64_t frameCount() const { return clock_.frameCount(); }
  double fixedDeltaTime() const { return Clock::kFixedStep; }
  // Real time passing with no frames (the app in the background).
  void advanceRealTimeWithoutFrames(double seconds) { clock_.advanceRealTimeWithoutFrames(seconds); }

  // Runs one frame whose real duration is dt seconds.
  void runFrame(double dt);

  Scheduler& scheduler() { return scheduler_; }
  Lifecycle& lifecycle() { return lifecycle_; }

  // --- scenes ---
  struct SceneEntry { std::string name; std::string file; };
  void setBuildScenes(std::vector<SceneEntry> scenes) { buildScenes_ = std::move(scenes); }
  const std::vector<SceneEntry>& buildScenes() const { return buildScenes_; }
  // Builds scene content from a file into an (empty) scene; returns "" or an error.
  using SceneBuilder = std::function<std::string(const std::string& file, Scene& into)>;
  void setSceneBuilder(SceneBuilder b) { sceneBuilder_ = std::move(b); }
  // Loads a scene now (app start, tests). Returns "" or an error; on error nothing changes.
  [[nodiscard]] std::string loadSceneNow(int buildIndex);
  void requestLoad(int buildIndex);
  std::shared_ptr<class AsyncOperation> requestLoadAsync(int buildIndex);
  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  // Roots of every loaded scene, kept-alive objects last (a copy: safe to change roots meanwhile).
  std::vector<GameObject*> allRoots() const;
  // The first of those roots for which fn returns true, without copying the lists: for
  // look-ups that change no roots (the per-frame ones).
  template <class Fn>
  GameObject* findRoot(Fn&& fn) const {
    for (const Scene* sc : {active_.get(), persistent_.get()})
      if (sc)
        for (auto& r : sc->roots)
          if (fn(*r)) return r.get();
    return nullptr;
  }
  // Calls fn on each of those roots, without copying the lists: for per-frame walks that
  // add or remove no roots.
  template <class Fn>
  void forEachRoot(Fn&& fn) const {
    findRoot([&](GameObject& r) {
      fn(r);
      return false;
    });
  }
  // Adopts a root created at run time into a scene and activates it.
  void adoptRoot(std::shared_ptr<GameObject> go, Scene& scene);

  // All behaviours of live objects, for application events.
  void forEachBehaviour(const std::function<void(Behaviour&)>& fn) const;
  int updateListSize() const { return lifecycle_.updateListSize(); }

  // --- services and systems ---
  // Queues a callback for the main thread's service-callback step of the next frame.
  void post(std::function<void()> fn);
  // A callback at a phase of every frame of this engine, until the returned handle goes (or
  // the engine: a fresh process state starts with none). Input, Render and Audio hooks get
  // the frame's real duration, Tween and IK hooks its scaled one, FixedStep hooks the step's
  // length. Hooks of one phase run in the order they were added.
  using PhaseHook = std::function<void(double)>;
  [[nodiscard]] Hook addPhaseHook(FramePhase phase, PhaseHook hook);

  // --- application events ---
  void sendFocus(bool focus);
  void sendPause(bool paused);
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Orderly shutdown: OnApplicationQuit on every live behaviour, then the quit hooks.
  void shutdown();
  bool isShutDown() const { return shutDown_; }
  [[nodiscard]] Hook addQuitHook(std::function<void()> fn) { return quitHooks_.add(std::move(fn)); }
  // Called once for every component created from a scene file or copied, after its
  // fields are set and before its first hook (the scenario runner's presets use this).
  using CreateHook = std::function<void(Component&)>;
  void setCreateHook(CreateHook h) { createHook_ = std::move(h); }
  // A component came into being from a scene file, a copy, or AddComponent on an object
  // of a loaded scene: the create hook, then its onCreated.
  void componentCreated(Component& c);

 private:
  Engine();
  void runPhase(FramePhase phase, double arg);
  void processSceneLoad();
  void switchToScene(std::unique_ptr<Scene> loaded);
  void unloadScene(Scene& scene);
  void removeRoot(GameObject& go);

  Clock clock_;
  Scheduler scheduler_{clock_};
  Lifecycle lifecycle_{scheduler_};

  std::vector<SceneEntry> buildScenes_;
  SceneBuilder sceneBuilder_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  int pendingLoad_ = -1;
  std::vector<std::shared_ptr<class AsyncOperation>> asyncOps_;

  std::vector<std::function<void()>> posted_, postedSwap_;
  HookList<double> hooks_[static_cast<int>(FramePhase::Count)];
  HookList<> quitHooks_;
  CreateHook createHook_;
  bool quitRequested_ = false;
  bool firstFrameFocusSent_ = false;
  bool shutDown_ = false;
};

// Scaled and unscaled frame time, as scripts read them.
struct Time {
  static float deltaTime() { return Engine::get().deltaTime(); }
  static float unscaledDeltaTime() { return Engine::get().unscaledDeltaTime(); }
  static float time() { return static_cast<float>(Engine::get().time()); }
  static double timeAsDouble() { return Engine::get().time(); }
  static float realtimeSinceStartup() { return static_cast<float>(Engine::get().realtimeSinceStartup()); }
  static float timeScale() { return Engine::get().timeScale(); }
  static void setTimeScale(float s) { Engine::get().setTimeScale(s); }
  static int64_t frameCount() { return Engine::get().frameCount(); }
  static float fixedDeltaTime() { return static_cast<float>(Clock::kFixedStep); }
};

#pragma once
// The engine: owns the loaded scenes and runs the frame. The frame order is written once,
// in Engine::runFrame (Engine.cpp), and everything else follows it:
//   1. advance time
//   2. perform a scene load requested in the previous frame (and advance async loads)
//   3. sample input
//   4. pending Starts (a behaviour activated during a Start starts in the same frame);
//      in the first frame, the app's first focus right after them
//   5. fixed steps of 0.02 s scaled time (physics, then trigger callbacks after each step)
//   6. Updates
//   7. service callbacks queued with post()
//   8. routines whose wait is over
//   9. delayed calls (Invoke) that are due
//  10. tweens
//  11. animator IK pass
//  12. render (desktop only) and audio
//  13. end-of-frame destroys: last, so that nothing in this frame sees freed objects
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

struct MethodInfo;

struct RoutineState {
  Routine::Handle root;
  std::coroutine_handle<> current;
  Behaviour* owner = nullptr;
  uint32_t generation = 0;
  bool dead = true;
  bool running = false;
  std::function<bool()> until;  // WaitUntil predicate
};

enum class FramePhase { Input, FixedStep, Tween, IK, Render, Audio, Count };

class Engine {
 public:
  static Engine& get();
  // Drops every scene, routine and hook and resets time: a fresh process state.
  static void reset();
  // Destroys the frames of routines still waiting (they keep their objects alive).
  ~Engine();

  // --- time ---
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const { return realtime_; }
  float deltaTime() const { return static_cast<float>(deltaTime_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  float timeScale() const { return static_cast<float>(timeScale_); }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  int64_t frameCount() const { return frameCount_; }
  double fixedDeltaTime() const { return 0.02; }
  // Real time passing with no frames (the app in the background).
  void advanceRealTimeWithoutFrames(double seconds) { realtime_ += seconds; unscaledTime_ += seconds; }

  // Runs one frame whose real duration is dt seconds.
  void runFrame(double dt);

  // --- scenes ---
  struct SceneEntry { std::string name; std::string file; };
  void setBuildScenes(std::vector<SceneEntry> scenes) { buildScenes_ = std::move(scenes); }
  const std::vector<SceneEntry>& buildScenes() const { return buildScenes_; }
  // Builds scene content from a file into an (empty) scene; returns "" or an error.
  using SceneBuilder = std::function<std::string(const std::string& file, Scene& into)>;
  void setSceneBuilder(SceneBuilder b) { sceneBuilder_ = std::move(b); }
  // Loads a scene now (app start, tests). Returns "" or an error; on error nothing changes.
  std::string loadSceneNow(int buildIndex);
  void requestLoad(int buildIndex);
  std::shared_ptr<class AsyncOperation> requestLoadAsync(int buildIndex);
  Scene* activeScene() const { return active_.get(); }
  Scene& persistentScene() { return *persistent_; }
  // Roots of every loaded scene, kept-alive objects last.
  std::vector<GameObject*> allRoots() const;
  // Adopts a root created by the loader or at run time into a scene and activates it.
  void adoptRoot(std::shared_ptr<GameObject> go, Scene& scene);

  // --- behaviours ---
  void behaviourEnabledChanged(Behaviour& b);
  void objectActivated(GameObject& go);    // became active in hierarchy (subtree walked by caller)
  void objectDeactivated(GameObject& go);
  void scheduleDestroy(Object* obj);
  // All behaviours of live objects, for application events.
  void forEachBehaviour(const std::function<void(Behaviour&)>& fn) const;
  int updateListSize() const;

  // --- routines ---
  void startRoutine(Behaviour& owner, Routine r);
  void stopRoutines(Behaviour& owner);
  void suspendForSeconds(std::coroutine_handle<> h, double s, bool realtime);
  void suspendNextFrame(std::coroutine_handle<> h);
  void suspendUntil(std::coroutine_handle<> h, std::function<bool()> pred);

  // --- delayed calls ---
  void invoke(Behaviour& b, const std::string& method, double delay, double repeat);
  void cancelInvoke(Behaviour& b, const std::string* method);
  bool isInvoking(const Behaviour& b, const std::string& method) const;

  // --- services and systems ---
  // Queues a callback for the main thread's service-callback step of the next frame.
  void post(std::function<void()> fn);
  // Hooks called at a phase of every frame. FixedStep hooks get the step length.
  using PhaseHook = std::function<void(double)>;
  void addPhaseHook(FramePhase phase, PhaseHook hook);

  // --- application events ---
  void sendFocus(bool focus);
  void sendPause(bool paused);
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Orderly shutdown: OnApplicationQuit on every live behaviour, then the quit hooks.
  void shutdown();
  void addQuitHook(std::function<void()> fn) { quitHooks_.push_back(std::move(fn)); }
  // Called once for every component created from a scene file or copied, after its
  // fields are set and before its first hook (the scenario runner's presets use this).
  using CreateHook = std::function<void(Component&)>;
  void setCreateHook(CreateHook h) { createHook_ = std::move(h); }
  const CreateHook& createHook() const { return createHook_; }

 private:
  Engine();
  void processSceneLoad();
  void switchToScene(int buildIndex, std::unique_ptr<Scene> loaded);
  void runStarts();
  void runUpdates();
  void runIK();
  void runRoutines();
  void runInvokes();
  void flushDestroys();
  void resumeRoutine(RoutineState* s);
  void finishRoutine(RoutineState* s);
  void unloadScene(Scene& scene);
  void destroyGameObjectNow(GameObject& go);
  void callDestroyHooks(GameObject& go);
  void addToUpdate(Behaviour& b);
  void removeFromUpdate(Behaviour& b);

  double time_ = 0, unscaledTime_ = 0, realtime_ = 0;
  double deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  double fixedAccumulator_ = 0;
  int64_t frameCount_ = 0;

  std::vector<SceneEntry> buildScenes_;
  SceneBuilder sceneBuilder_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  int pendingLoad_ = -1;
  std::vector<std::shared_ptr<class AsyncOperation>> asyncOps_;

  std::vector<Behaviour*> updateList_;
  bool updateListDirty_ = false;
  std::vector<Behaviour*> startQueue_;
  std::vector<Ref<Behaviour>> ikBehaviours_;
  std::vector<Object*> destroyQueue_;
  std::vector<std::shared_ptr<Object>> destroyKeep_;

  // Routine scheduling: a timer heap for timed waits, a list for next-frame waits and one
  // for predicates. A waiting routine costs nothing until it is due.
  struct Timer {
    double due;
    uint64_t seq;
    RoutineState* state;
    uint32_t generation;
    bool operator>(const Timer& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  struct Waiter { RoutineState* state; uint32_t generation; int64_t frame; };
  std::vector<Timer> scaledTimers_, realTimers_;
  std::vector<Waiter> nextFrame_, nextFrameSwap_, untilList_, untilSwap_;
  std::vector<std::unique_ptr<RoutineState>> routinePool_;
  std::vector<RoutineState*> freeRoutines_;
  RoutineState* current_ = nullptr;
  uint64_t timerSeq_ = 0;

  struct InvokeEntry {
    Ref<Behaviour> target;
    Behaviour* raw;
    std::string method;
    const MethodInfo* info;
    double due, repeat;
    uint64_t seq;
    bool cancelled;
  };
  std::vector<InvokeEntry> invokes_;
  uint64_t invokeSeq_ = 0;

  std::vector<std::function<void()>> posted_, postedSwap_;
  std::vector<PhaseHook> hooks_[static_cast<int>(FramePhase::Count)];
  std::vector<std::function<void()>> quitHooks_;
  CreateHook createHook_;
  bool quitRequested_ = false;
  bool firstFrameFocusSent_ = false;
  bool shutDown_ = false;

  friend class AsyncOperation;
  friend struct WaitForSeconds;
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
  static float fixedDeltaTime() { return 0.02f; }
};

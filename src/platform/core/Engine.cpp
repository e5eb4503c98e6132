#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Debug.h"

namespace {
// Never destroyed at exit: objects' destructors would run after other process-wide
// tables they use are gone. Everything stays reachable, so nothing counts as leaked.
Engine*& engineSlot() {
  static Engine* e = nullptr;
  return e;
}

// The systems of every engine, by phase. Never destroyed: a system's static object may go
// after this table would have.
HookList<double>& standingSystems(FramePhase phase) {
  static auto* byPhase = new HookList<double>[static_cast<int>(FramePhase::Count)];
  return byPhase[static_cast<int>(phase)];
}
}  // namespace

FrameSystem::FrameSystem(FramePhase phase, void (*run)(double)) : hook_(standingSystems(phase).add(run)) {}

Engine::Engine() : active_(std::make_unique<Scene>()), persistent_(std::make_unique<Scene>()) {
  persistent_->name = "DontDestroyOnLoad";
  lifecycle_.setRootRemover([this](GameObject& go) { removeRoot(go); });
}

Engine& Engine::get() {
  auto& e = engineSlot();
  if (!e) e = new Engine();
  return *e;
}

Engine::~Engine() {
  // Tear down without hooks, as after a kill. A waiting routine's frame holds its object,
  // so the frames go first; then the scenes.
  for (auto* sc : {active_.get(), persistent_.get()})
    if (sc)
      for (auto& r : sc->roots) r->inWorld_ = false;
  scheduler_.destroyAllRoutines();
  active_.reset();
  persistent_.reset();
}

void Engine::reset() {
  auto& e = engineSlot();
  Engine* old = e;
  e = nullptr;  // a destructor that asks for the engine meanwhile gets the fresh one
  delete old;
  if (!e) e = new Engine();
}

// ---------------------------------------------------------------- the frame

void Engine::runPhase(FramePhase phase, double arg) {
  standingSystems(phase).run(arg);
  hooks_[static_cast<int>(phase)].run(arg);
}

void Engine::runFrame(double dt) {
  if (shutDown_) return;
  // 1. time
  clock_.advance(dt);
  // 2. scene loads
  processSceneLoad();
  // 3. input
  runPhase(FramePhase::Input, dt);
  // 4. starts; in the first frame the app then gains focus, once
  lifecycle_.runStarts();
  if (!firstFrameFocusSent_) {
    firstFrameFocusSent_ = true;
    sendFocus(true);
  }
  // 5. fixed steps
  for (int steps = clock_.takeFixedSteps(); steps > 0; --steps) {
    lifecycle_.runFixedUpdates();
    runPhase(FramePhase::FixedStep, Clock::kFixedStep);
  }
  // 6. updates
  lifecycle_.runUpdates();
  // 7. service callbacks (those queued before this step; new ones wait a frame)
  postedSwap_.swap(posted_);
  for (auto& fn : postedSwap_) fn();
  postedSwap_.clear();
  // 8. routines, 9. delayed calls
  scheduler_.runRoutines();
  scheduler_.runInvokes();
  // 10. tweens, 11. IK, 12. render and audio
  runPhase(FramePhase::Tween, clock_.deltaTime());
  lifecycle_.runIK();
  runPhase(FramePhase::IK, clock_.deltaTime());
  runPhase(FramePhase::Render, dt);
  runPhase(FramePhase::Audio, dt);
  // 13. destroys
  lifecycle_.flushDestroys();
}

// ---------------------------------------------------------------- behaviours

void Engine::componentCreated(Component& c) {
  if (createHook_) createHook_(c);
  c.onCreated();
}

void Engine::forEachBehaviour(const std::function<void(Behaviour&)>& fn) const {
  std::vector<std::shared_ptr<Component>> all;
  struct Walk {
    std::vector<std::shared_ptr<Component>>& all;
    void operator()(const GameObject& g) const {
      for (auto& c : g.components())
        if (dynamic_cast<Behaviour*>(c.get()) && !c->isDestroyed()) all.push_back(c);
      auto kids = g.children();
      for (auto& k : kids) (*this)(*k);
    }
  };
  for (auto* sc : {active_.get(), persistent_.get()})
    if (sc)
      for (auto& r : sc->roots) Walk{all}(*r);
  for (auto& c : all)
    if (!c->isDestroyed()) fn(static_cast<Behaviour&>(*c));
}

// ---------------------------------------------------------------- application events

void Engine::sendFocus(bool focus) {
  forEachBehaviour([&](Behaviour& b) {
    if ((b.hookMask() & kHookFocus) && b.isActiveAndEnabled()) b.OnApplicationFocus(focus);
  });
}

void Engine::sendPause(bool paused) {
  forEachBehaviour([&](Behaviour& b) {
    if ((b.hookMask() & kHookPause) && b.isActiveAndEnabled()) b.OnApplicationPause(paused);
  });
}

void Engine::shutdown() {
  if (shutDown_) return;
  forEachBehaviour([&](Behaviour& b) {
    if ((b.hookMask() & kHookQuit) && b.awoken_) b.OnApplicationQuit();
  });
  quitHooks_.run();
  shutDown_ = true;
}

// ---------------------------------------------------------------- services

void Engine::post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

Hook Engine::addPhaseHook(FramePhase phase, PhaseHook hook) { return hooks_[static_cast<int>(phase)].add(std::move(hook)); }

void Object::Destroy(Object* obj) {
  if (obj) Engine::get().lifecycle().scheduleDestroy(obj);
}

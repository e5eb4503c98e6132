#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/audio/AudioSource.h"
#include "platform/core/Animator.h"
#include "platform/core/Assets.h"
#include "platform/core/Debug.h"
#include "platform/input/Input.h"
#include "platform/core/Registry.h"

namespace {
constexpr double kWaitEpsilon = 1e-6;  // float noise allowance when comparing clocks
constexpr double kMaxScaledFrame = 1.0 / 3.0;
constexpr float kAsyncStep = 0.1125f;
// Never destroyed at exit: objects' destructors would run after other process-wide
// tables they use are gone. Everything stays reachable, so nothing counts as leaked.
Engine*& engineSlot() {
  static Engine* e = nullptr;
  return e;
}
template <class Heap>
void pushTimer(Heap& heap, const typename Heap::value_type& t) {
  heap.push_back(t);
  std::push_heap(heap.begin(), heap.end(), std::greater<>());
}
}  // namespace

Engine::Engine() : active_(std::make_unique<Scene>()), persistent_(std::make_unique<Scene>()) {
  persistent_->name = "DontDestroyOnLoad";
  scaledTimers_.reserve(1024);
  realTimers_.reserve(64);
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
  for (auto& s : routinePool_) {
    if (!s->dead && s->root) s->root.destroy();
    s->dead = true;
  }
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

void Engine::runFrame(double dt) {
  if (shutDown_) return;
  // 1. time
  ++frameCount_;
  unscaledDeltaTime_ = dt;
  unscaledTime_ += dt;
  realtime_ += dt;
  deltaTime_ = std::min(dt, kMaxScaledFrame) * timeScale_;
  time_ += deltaTime_;
  // 2. scene loads
  processSceneLoad();
  // 3. input
  Input::sampleFrame();
  for (auto& h : hooks_[int(FramePhase::Input)]) h(dt);
  // 4. starts; in the first frame the app then gains focus, once
  runStarts();
  if (!firstFrameFocusSent_) {
    firstFrameFocusSent_ = true;
    sendFocus(true);
  }
  // 5. fixed steps
  fixedAccumulator_ += deltaTime_;
  while (fixedAccumulator_ + kWaitEpsilon >= fixedDeltaTime() && deltaTime_ > 0) {
    fixedAccumulator_ -= fixedDeltaTime();
    for (auto& h : hooks_[int(FramePhase::FixedStep)]) h(fixedDeltaTime());
  }
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
  // 6. updates
  runUpdates();
  // 7. service callbacks (those queued before this step; new ones wait a frame)
  postedSwap_.swap(posted_);
  for (auto& fn : postedSwap_) fn();
  postedSwap_.clear();
  // 8. routines
  runRoutines();
  // 9. delayed calls
  runInvokes();
  // 10. tweens, 11. IK, 12. render and audio
  for (auto& h : hooks_[int(FramePhase::Tween)]) h(deltaTime_);
  runIK();
  for (auto& h : hooks_[int(FramePhase::IK)]) h(deltaTime_);
  for (auto& h : hooks_[int(FramePhase::Render)]) h(dt);
  AudioSource::advanceAll(dt);
  for (auto& h : hooks_[int(FramePhase::Audio)]) h(dt);
  // 13. destroys
  flushDestroys();
}

void Engine::runStarts() {
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Behaviour* b = startQueue_[i];
    if (!b) continue;
    b->inStartQueue_ = false;
    if (b->started_ || b->isDestroyed() || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    if (b->hooks_ & kHookStart) b->Start();
    if (b->isActiveAndEnabled() && !b->isDestroyed()) addToUpdate(*b);
  }
  startQueue_.clear();
}

void Engine::runIK() {
  if (ikBehaviours_.empty()) return;
  auto list = ikBehaviours_;
  for (auto& r : list) {
    Behaviour* b = r.get();
    if (!b || !b->isActiveAndEnabled()) continue;
    Animator* a = b->GetComponent<Animator>();
    if (!a || !a->enabled) continue;
    ++a->ikPasses;
    b->OnAnimatorIK();
  }
  ikBehaviours_.erase(std::remove_if(ikBehaviours_.begin(), ikBehaviours_.end(), [](auto& r) { return !r; }),
                      ikBehaviours_.end());
}

void Engine::runUpdates() {
  const size_t n = updateList_.size();
  Behaviour* const* list = updateList_.data();
  for (size_t i = 0; i < n; ++i) {
    // The list may grow during the loop (reallocating), so index through data() afresh
    // only when it did; prefetching the next object hides most of the pointer chase.
    if (list != updateList_.data()) list = updateList_.data();
    if (i + 4 < n) __builtin_prefetch(list[i + 4]);
    if (Behaviour* b = list[i]) b->Update();
  }
  if (updateListDirty_) {
    size_t w = 0;
    for (Behaviour* b : updateList_) {
      if (!b) continue;
      b->updateSlot_ = static_cast<int>(w);
      updateList_[w++] = b;
    }
    updateList_.resize(w);
    updateListDirty_ = false;
  }
}

int Engine::updateListSize() const {
  return static_cast<int>(std::count_if(updateList_.begin(), updateList_.end(), [](auto* b) { return b; }));
}

void Engine::addToUpdate(Behaviour& b) {
  if (!(b.hooks_ & kHookUpdate) || b.updateSlot_ >= 0) return;
  b.updateSlot_ = static_cast<int>(updateList_.size());
  updateList_.push_back(&b);
}

void Engine::removeFromUpdate(Behaviour& b) {
  if (b.inStartQueue_) {
    // Leaving the live world before its Start: forget it (it queues again when shown).
    for (auto& q : startQueue_)
      if (q == &b) q = nullptr;
    b.inStartQueue_ = false;
  }
  if (b.updateSlot_ < 0) return;
  updateList_[b.updateSlot_] = nullptr;
  b.updateSlot_ = -1;
  updateListDirty_ = true;
}

// ---------------------------------------------------------------- activation

void Engine::behaviourEnabledChanged(Behaviour& b) {
  GameObject* go = b.gameObjectPtr();
  if (!go || !go->activeInHierarchy()) return;
  if (b.enabled_ && !b.liveEnabled_) {
    b.liveEnabled_ = true;
    if (b.hooks_ & kHookOnEnable) b.OnEnable();
    if (!b.enabled_ || !go->activeInHierarchy()) return;
    if (b.started_) addToUpdate(b);
    else if (!b.inStartQueue_) { b.inStartQueue_ = true; startQueue_.push_back(&b); }
  } else if (!b.enabled_ && b.liveEnabled_) {
    b.liveEnabled_ = false;
    removeFromUpdate(b);
    if (b.hooks_ & kHookOnDisable) b.OnDisable();
  }
}

void Engine::objectActivated(GameObject& go) {
  // Engine components first learn they are live, then scripts get Awake and OnEnable.
  auto comps = go.components_;  // hooks may add components
  for (auto& c : comps) c->onWorldActiveChanged(true);
  for (auto& c : comps) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (!b || b->isDestroyed() || !go.activeInHierarchy()) continue;
    if (!b->awoken_) {
      b->awoken_ = true;
      if (b->hooks_ & kHookIK) ikBehaviours_.emplace_back(b);
      if (b->hooks_ & kHookAwake) b->Awake();
      if (!go.activeInHierarchy()) return;
    }
    if (b->enabled_) behaviourEnabledChanged(*b);
  }
}

void Engine::objectDeactivated(GameObject& go) {
  for (auto& c : go.components_) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (b) {
      stopRoutines(*b);
      if (b->liveEnabled_) {
        b->liveEnabled_ = false;
        removeFromUpdate(*b);
        if (b->hooks_ & kHookOnDisable) b->OnDisable();
      }
    }
  }
  for (auto& c : go.components_) c->onWorldActiveChanged(false);
}

void Engine::forEachBehaviour(const std::function<void(Behaviour&)>& fn) const {
  std::vector<std::shared_ptr<Component>> all;
  std::function<void(GameObject&)> walk = [&](GameObject& g) {
    for (auto& c : g.components_)
      if (dynamic_cast<Behaviour*>(c.get()) && !c->isDestroyed()) all.push_back(c);
    auto kids = g.children_;
    for (auto& k : kids) walk(*k);
  };
  for (auto* sc : {active_.get(), persistent_.get()})
    if (sc)
      for (auto& r : sc->roots) walk(*r);
  for (auto& c : all)
    if (!c->isDestroyed()) fn(static_cast<Behaviour&>(*c));
}

void Engine::sendFocus(bool focus) {
  forEachBehaviour([&](Behaviour& b) {
    if ((b.hooks_ & kHookFocus) && b.isActiveAndEnabled()) b.OnApplicationFocus(focus);
  });
}

void Engine::sendPause(bool paused) {
  forEachBehaviour([&](Behaviour& b) {
    if ((b.hooks_ & kHookPause) && b.isActiveAndEnabled()) b.OnApplicationPause(paused);
  });
}

void Engine::shutdown() {
  if (shutDown_) return;
  forEachBehaviour([&](Behaviour& b) {
    if ((b.hooks_ & kHookQuit) && b.awoken_) b.OnApplicationQuit();
  });
  for (auto& q : quitHooks_) q();
  shutDown_ = true;
}

// ---------------------------------------------------------------- destroy

void Object::Destroy(Object* obj) {
  if (obj) Engine::get().scheduleDestroy(obj);
}

void Engine::scheduleDestroy(Object* obj) {
  if (obj->destroyed_ || obj->destroyPending_) return;
  obj->destroyPending_ = true;
  destroyQueue_.push_back(obj);
  destroyKeep_.push_back(obj->weak_from_this().lock());
}

void Engine::callDestroyHooks(GameObject& go) {
  for (auto& c : go.components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_ && !b->isDestroyed() && (b->hooks_ & kHookOnDestroy))
      b->OnDestroy();
  }
  for (auto& ch : go.children_) callDestroyHooks(*ch);
}

void Engine::destroyGameObjectNow(GameObject& go) {
  std::shared_ptr<Object> keep = go.shared_from_this();
  if (go.activeInHierarchy_) {
    go.activeSelf_ = false;
    go.propagateActive(false);
  }
  callDestroyHooks(go);
  std::function<void(GameObject&)> mark = [&](GameObject& g) {
    g.inWorld_ = false;
    g.scene_ = nullptr;
    for (auto& c : g.components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) { stopRoutines(*b); cancelInvoke(*b, nullptr); }
      c->markDestroyed();
    }
    for (auto& ch : g.children_) mark(*ch);
    g.markDestroyed();
  };
  mark(go);
  // Detach from the parent or the scene.
  Scene* scene = nullptr;
  for (auto* sc : {active_.get(), persistent_.get()})
    if (sc)
      for (auto& r : sc->roots)
        if (r.get() == &go) scene = sc;
  auto detach = [&](std::vector<std::shared_ptr<GameObject>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &go; }), list.end());
  };
  if (go.parent_) detach(go.parent_->children_);
  else if (scene) detach(scene->roots);
  go.parent_ = nullptr;
}

void Engine::flushDestroys() {
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (Object* obj : queue) {
      if (obj->destroyed_) continue;
      if (auto* go = dynamic_cast<GameObject*>(obj)) {
        destroyGameObjectNow(*go);
      } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
          stopRoutines(*b);
          cancelInvoke(*b, nullptr);
          if (b->liveEnabled_) {
            b->liveEnabled_ = false;
            removeFromUpdate(*b);
            if (b->hooks_ & kHookOnDisable) b->OnDisable();
          }
          if (b->awoken_ && (b->hooks_ & kHookOnDestroy)) b->OnDestroy();
        } else {
          c->onWorldActiveChanged(false);
        }
        c->markDestroyed();
        if (GameObject* owner = c->gameObjectPtr()) {
          auto& list = owner->components_;
          list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
        }
      } else {
        obj->markDestroyed();
      }
    }
  }
  destroyKeep_.clear();
}

// ---------------------------------------------------------------- scenes

std::vector<GameObject*> Engine::allRoots() const {
  std::vector<GameObject*> out;
  if (active_)
    for (auto& r : active_->roots) out.push_back(r.get());
  for (auto& r : persistent_->roots) out.push_back(r.get());
  return out;
}

void Engine::adoptRoot(std::shared_ptr<GameObject> go, Scene& scene) {
  GameObject* raw = go.get();
  scene.roots.push_back(std::move(go));
  raw->assignScene(&scene, true);
  raw->propagateActive(true);
}

void Engine::unloadScene(Scene& scene) {
  auto roots = scene.roots;
  for (auto& r : roots) destroyGameObjectNow(*r);
  scene.roots.clear();
}

std::string Engine::loadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size()))
    return "no scene with build index " + std::to_string(buildIndex);
  if (!sceneBuilder_) return "no scene builder installed";
  auto fresh = std::make_unique<Scene>();
  fresh->buildIndex = buildIndex;
  fresh->name = buildScenes_[buildIndex].name;
  // Build into a detached scene first: a bad file changes nothing.
  std::string err = sceneBuilder_(buildScenes_[buildIndex].file, *fresh);
  if (!err.empty()) return err;
  switchToScene(buildIndex, std::move(fresh));
  return "";
}

void Engine::switchToScene(int /*buildIndex*/, std::unique_ptr<Scene> loaded) {
  std::unique_ptr<Scene> old = std::move(active_);
  if (old) unloadScene(*old);
  active_ = std::move(loaded);
  // Objects are created first; then Awake and OnEnable run in file order.
  auto roots = active_->roots;
  for (auto& r : roots) r->assignScene(active_.get(), true);
  for (auto& r : roots)
    if (!r->isDestroyed() && r->inWorld_) r->propagateActive(true);
}

void Engine::requestLoad(int buildIndex) { pendingLoad_ = buildIndex; }

std::shared_ptr<AsyncOperation> Engine::requestLoadAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex_ = buildIndex;
  asyncOps_.push_back(op);
  return op;
}

void Engine::processSceneLoad() {
  int target = pendingLoad_;
  pendingLoad_ = -1;
  std::shared_ptr<AsyncOperation> activating;
  for (auto& op : asyncOps_) {
    if (op->done_) continue;
    if (op->progress_ >= 0.9f - 1e-6f && op->allow_ && op->frames_ > 0 && !activating) {
      activating = op;
      continue;
    }
    ++op->frames_;
    op->progress_ = std::min(0.9f, kAsyncStep * static_cast<float>(op->frames_));
  }
  if (activating) target = activating->buildIndex_;
  if (target < 0) return;
  std::string err = loadSceneNow(target);
  if (!err.empty()) Debug::LogError("Scene load failed: " + err);
  if (activating) {
    activating->done_ = true;
    activating->progress_ = 1.0f;
    asyncOps_.erase(std::remove(asyncOps_.begin(), asyncOps_.end(), activating), asyncOps_.end());
  }
}

// ---------------------------------------------------------------- routines

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Debug::LogError("Routine failed with an unknown exception");
  }
}

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
  Engine::get().suspendForSeconds(h, seconds, false);
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
  Engine::get().suspendForSeconds(h, seconds, true);
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const { Engine::get().suspendNextFrame(h); }
void WaitUntil::await_suspend(std::coroutine_handle<> h) const { Engine::get().suspendUntil(h, predicate); }

void Engine::startRoutine(Behaviour& owner, Routine r) {
  if (!r.valid()) return;
  if (owner.isDestroyed() || !owner.gameObjectPtr() || !owner.gameObject().activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" +
                    (owner.gameObjectPtr() ? owner.name() : std::string("?")) + "' is inactive!");
    return;
  }
  RoutineState* s;
  if (!freeRoutines_.empty()) {
    s = freeRoutines_.back();
    freeRoutines_.pop_back();
  } else {
    routinePool_.push_back(std::make_unique<RoutineState>());
    s = routinePool_.back().get();
  }
  s->root = r.release();
  s->current = s->root;
  s->owner = &owner;
  s->dead = false;
  ++s->generation;
  owner.routines_.push_back(s);
  resumeRoutine(s);
}

void Engine::resumeRoutine(RoutineState* s) {
  RoutineState* prev = current_;
  current_ = s;
  s->running = true;
  s->current.resume();
  s->running = false;
  current_ = prev;
  if (s->dead || s->root.done()) finishRoutine(s);
}

void Engine::finishRoutine(RoutineState* s) {
  if (s->running) { s->dead = true; return; }  // destroyed once it suspends
  if (s->owner) {
    auto& list = s->owner->routines_;
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
  }
  if (s->root) s->root.destroy();
  s->root = {};
  s->current = {};
  s->owner = nullptr;
  s->until = nullptr;
  s->dead = true;
  ++s->generation;
  freeRoutines_.push_back(s);
}

void Engine::stopRoutines(Behaviour& owner) {
  auto list = owner.routines_;
  for (RoutineState* s : list) {
    if (s->running) { s->dead = true; continue; }
    finishRoutine(s);
  }
}

void Engine::suspendForSeconds(std::coroutine_handle<> h, double secs, bool realtime) {
  RoutineState* s = current_;
  if (!s) throw std::logic_error("a wait was awaited outside a routine started with StartCoroutine");
  s->current = h;
  double now = realtime ? realtime_ : time_;
  pushTimer(realtime ? realTimers_ : scaledTimers_, Timer{now + secs, ++timerSeq_, s, s->generation});
}

void Engine::suspendNextFrame(std::coroutine_handle<> h) {
  RoutineState* s = current_;
  if (!s) throw std::logic_error("a wait was awaited outside a routine started with StartCoroutine");
  s->current = h;
  nextFrame_.push_back({s, s->generation, frameCount_});
}

void Engine::suspendUntil(std::coroutine_handle<> h, std::function<bool()> pred) {
  RoutineState* s = current_;
  if (!s) throw std::logic_error("a wait was awaited outside a routine started with StartCoroutine");
  s->current = h;
  s->until = std::move(pred);
  untilList_.push_back({s, s->generation, frameCount_});
}

void Engine::runRoutines() {
  // Timed waits that are due and were registered before this phase began: a wait
  // registered during it (due <= now) resumes in the next frame at the earliest, so the
  // sequence counter is snapshot and later entries are left alone.
  uint64_t seqLimit = timerSeq_;
  auto runHeapLimited = [&](std::vector<Timer>& heap, double now) {
    std::vector<Timer> later;
    while (!heap.empty() && heap.front().due <= now + kWaitEpsilon) {
      std::pop_heap(heap.begin(), heap.end(), std::greater<>());
      Timer t = heap.back();
      heap.pop_back();
      if (t.seq > seqLimit) { later.push_back(t); continue; }
      if (t.state->generation != t.generation || t.state->dead) continue;
      resumeRoutine(t.state);
    }
    for (auto& t : later) pushTimer(heap, t);
  };
  runHeapLimited(scaledTimers_, time_);
  runHeapLimited(realTimers_, realtime_);

  nextFrameSwap_.clear();
  nextFrameSwap_.swap(nextFrame_);
  for (auto& w : nextFrameSwap_) {
    if (w.frame >= frameCount_) { nextFrame_.push_back(w); continue; }
    if (w.state->generation != w.generation || w.state->dead) continue;
    resumeRoutine(w.state);
  }
  untilSwap_.clear();
  untilSwap_.swap(untilList_);
  for (auto& w : untilSwap_) {
    if (w.state->generation != w.generation || w.state->dead) continue;
    if (w.frame >= frameCount_ || !w.state->until()) { untilList_.push_back(w); continue; }
    w.state->until = nullptr;
    resumeRoutine(w.state);
  }
}

// ---------------------------------------------------------------- delayed calls

void Engine::invoke(Behaviour& b, const std::string& method, double delay, double repeat) {
  const MethodInfo* info = Registry::get().findMethod(b, method);
  if (!info) {
    Debug::LogError("Trying to Invoke method: " + std::string(b.typeName()) + "." + method +
                    " couldn't be called: no such public method is registered.");
    return;
  }
  invokes_.push_back({Ref<Behaviour>(&b), &b, method, info, time_ + delay, repeat, ++invokeSeq_, false});
}

void Engine::cancelInvoke(Behaviour& b, const std::string* method) {
  for (auto& e : invokes_)
    if (e.raw == &b && (!method || e.method == *method)) e.cancelled = true;
}

bool Engine::isInvoking(const Behaviour& b, const std::string& method) const {
  for (auto& e : invokes_)
    if (e.raw == &b && !e.cancelled && e.method == method) return true;
  return false;
}

void Engine::runInvokes() {
  if (invokes_.empty()) return;
  uint64_t seqLimit = invokeSeq_;
  // Due calls in order of due time, then scheduling order.
  for (;;) {
    InvokeEntry* best = nullptr;
    for (auto& e : invokes_) {
      if (e.cancelled || e.seq > seqLimit || e.due > time_ + kWaitEpsilon) continue;
      if (!best || e.due < best->due || (e.due == best->due && e.seq < best->seq)) best = &e;
    }
    if (!best) break;
    Behaviour* target = best->target.get();
    const MethodInfo* info = best->info;
    if (best->repeat > 0) {
      best->due += best->repeat;
      best->seq = ++invokeSeq_;
    } else {
      best->cancelled = true;
    }
    if (target) info->invoke(*target, {});
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const InvokeEntry& e) { return e.cancelled || !e.target; }),
                 invokes_.end());
}

// ---------------------------------------------------------------- services

void Engine::post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

void Engine::addPhaseHook(FramePhase phase, PhaseHook hook) { hooks_[int(phase)].push_back(std::move(hook)); }

// ---------------------------------------------------------------- facades

void SceneManager::LoadScene(int i) { Engine::get().requestLoad(i); }
void SceneManager::LoadScene(const std::string& name) {
  int i = buildIndexOf(name);
  if (i < 0) { Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the build"); return; }
  LoadScene(i);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int i) { return Engine::get().requestLoadAsync(i); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  int i = buildIndexOf(name);
  if (i < 0) Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the build");
  return Engine::get().requestLoadAsync(i);
}
Scene* SceneManager::GetActiveScene() { return Engine::get().activeScene(); }
int SceneManager::activeBuildIndex() {
  Scene* s = Engine::get().activeScene();
  return s ? s->buildIndex : -1;
}
int SceneManager::buildIndexOf(const std::string& name) {
  const auto& b = Engine::get().buildScenes();
  for (size_t i = 0; i < b.size(); ++i)
    if (b[i].name == name) return static_cast<int>(i);
  return -1;
}
Material* RenderSettings::skybox() {
  Scene* s = Engine::get().activeScene();
  return s ? s->skybox : nullptr;
}
void RenderSettings::setSkybox(Material* m) {
  if (Scene* s = Engine::get().activeScene()) s->skybox = m;
}

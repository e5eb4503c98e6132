#pragma once
// The lifecycle of components in the live world, and the only code that changes a
// behaviour's lifecycle flags. Every path in (scene load, SetActive(true), AddComponent on
// a live object, Instantiate) goes through wake(); every path out (SetActive(false),
// disabling, Destroy, scene unload) through retire() and, for destroys, the end-of-frame
// destroy queue.
//
//   wake:    Awake once (IK registration with it), then OnEnable; Start is queued for
//            the next Start phase; after its Start the behaviour joins the Update and
//            FixedUpdate lists (those whose class has the hook).
//   retire:  routines stop; OnDisable if OnEnable was delivered; the Update lists and the
//            Start queue forget it. A destroy adds OnDestroy (for awoken behaviours), ends
//            its delayed calls, and frees it at the end of the frame.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

class GameObject;
class Scheduler;

// Behaviours called once per pass (Update, FixedUpdate) in the order they joined. Each
// knows its place through a slot field of its own; one that leaves during a pass leaves a
// gap that the pass skips and closes up after it, one that joins is called from the next.
class CallList {
 public:
  CallList(int Behaviour::*slot, void (Behaviour::*call)()) : slot_(slot), call_(call) {}
  void add(Behaviour& b);
  void remove(Behaviour& b);
  void run();
  [[nodiscard]] int size() const;

 private:
  int Behaviour::*slot_;
  void (Behaviour::*call_)();
  std::vector<Behaviour*> list_;
  bool dirty_ = false;
};

class Lifecycle {
 public:
  explicit Lifecycle(Scheduler& scheduler) : scheduler_(scheduler) {}
  Lifecycle(const Lifecycle&) = delete;

  // go became active in the hierarchy (the caller walks its subtree, parents first).
  void activate(GameObject& go);
  // go stopped being active in the hierarchy (the caller walks its subtree, children first).
  void deactivate(GameObject& go);
  // c was just added to go, which may be live: a live object wakes it at once.
  void componentAdded(GameObject& go, Component& c);
  void enabledChanged(Behaviour& b);

  // Destroy(obj): takes effect at the end of the frame.
  void scheduleDestroy(Object* obj);
  // Destroys an object tree now: OnDisable for all of it, then OnDestroy, then it is
  // detached (from its parent, or by removeRoot from its scene).
  void destroyNow(GameObject& go);
  void flushDestroys();
  void setRootRemover(std::function<void(GameObject&)> removeRoot) { removeRoot_ = std::move(removeRoot); }

  // Frame phases.
  void runStarts();
  void runUpdates() { updates_.run(); }
  // One fixed step's FixedUpdates (the engine calls it before each physics step).
  void runFixedUpdates() { fixedUpdates_.run(); }
  void runIK();
  [[nodiscard]] int updateListSize() const;

 private:
  // Returns false when Awake left the object inactive (the rest of it stays asleep).
  bool wake(Behaviour& b, GameObject& go);
  void enable(Behaviour& b);
  void disable(Behaviour& b);
  void retire(Behaviour& b);
  void finalHooks(GameObject& go);
  void release(Component& c);
  void destroyComponentNow(Component& c);
  void addToUpdate(Behaviour& b);
  void removeFromUpdate(Behaviour& b);

  Scheduler& scheduler_;
  std::function<void(GameObject&)> removeRoot_;
  CallList updates_{&Behaviour::updateSlot_, &Behaviour::Update};
  CallList fixedUpdates_{&Behaviour::fixedSlot_, &Behaviour::FixedUpdate};
  std::vector<Behaviour*> startQueue_;
  std::vector<Ref<Behaviour>> ikBehaviours_;
  std::vector<Object*> destroyQueue_, destroyBatch_;
  std::vector<std::shared_ptr<Object>> destroyKeep_;
};

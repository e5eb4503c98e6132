#pragma once
// The lifecycle of components in the live world, and the only code that changes a
// behaviour's lifecycle flags. Every path in (scene load, SetActive(true), AddComponent on
// a live object, Instantiate) goes through wake(); every path out (SetActive(false),
// disabling, Destroy, scene unload) through retire() and, for destroys, the end-of-frame
// destroy queue.
//
//   wake:    Awake once (IK registration with it), then OnEnable; Start is queued for
//            the next Start phase; after its Start the behaviour joins the Update list.
//   retire:  routines stop; OnDisable if OnEnable was delivered; the Update list and the
//            Start queue forget it. A destroy adds OnDestroy (for awoken behaviours), ends
//            its delayed calls, and frees it at the end of the frame.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Component.h"

class GameObject;
class Scheduler;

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
  void runUpdates();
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
  std::vector<Behaviour*> updateList_;
  bool updateListDirty_ = false;
  std::vector<Behaviour*> startQueue_;
  std::vector<Ref<Behaviour>> ikBehaviours_;
  std::vector<Object*> destroyQueue_, destroyBatch_;
  std::vector<std::shared_ptr<Object>> destroyKeep_;
};

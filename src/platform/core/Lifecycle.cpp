/*
 * Turns activation, enabling and destruction into hook calls, using flags on each behaviour to
 * remember what was already delivered. Waking leads through OnEnable into the start queue;
 * runStarts() drains that queue into the call lists, which are then run pass by pass. Hooks may
 * re-enter any of this, so flags are set before the hook they guard and conditions are tested
 * again after it. Destroy requests wait in a queue until flushDestroys(), which runs the closing
 * hooks, detaches the objects and drops the references that kept them alive.
 */
#include "platform/core/Lifecycle.h"

#include <algorithm>

#include "platform/core/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scheduler.h"

// ---------------------------------------------------------------- in

void Lifecycle::activate(GameObject& go) {
  // Engine components first learn they are live, then scripts wake in component order.
  auto comps = go.components_;  // hooks may add components (those wake by themselves)
  for (auto& c : comps) c->onWorldActiveChanged(true);
  for (auto& c : comps) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    // An earlier sibling's Awake or OnEnable may have destroyed this behaviour or hidden the
    // object, so both are checked for each one.
    if (!b || b->isDestroyed() || !go.activeInHierarchy()) continue;
    if (!wake(*b, go)) return;
  }
}

void Lifecycle::componentAdded(GameObject& go, Component& c) {
  // A component added to a hidden object is left alone here; activate() wakes it when the object
  // is shown.
  if (!go.activeInHierarchy()) return;
  c.onWorldActiveChanged(true);
  if (auto* b = dynamic_cast<Behaviour*>(&c)) wake(*b, go);
}

bool Lifecycle::wake(Behaviour& b, GameObject& go) {
  if (!b.awoken_) {
    // Set before Awake: if Awake hides and shows its own object, the nested wake() must not run
    // Awake a second time.
    b.awoken_ = true;
    if (b.hooks_ & kHookIK) ikBehaviours_.emplace_back(&b);
    if (b.hooks_ & kHookAwake) b.Awake();
    if (!go.activeInHierarchy()) return false;
  }
  if (b.enabled_) enabledChanged(b);
  return true;
}

// Compares the wanted state (enabled_) with the delivered one (liveEnabled_), so repeated calls
// send no second OnEnable or OnDisable. On an inactive object nothing happens; wake() calls this
// again on activation.
void Lifecycle::enabledChanged(Behaviour& b) {
  GameObject* go = b.gameObjectPtr();
  if (!go || !go->activeInHierarchy()) return;
  if (b.enabled_ && !b.liveEnabled_) enable(b);
  else if (!b.enabled_) disable(b);
}

void Lifecycle::enable(Behaviour& b) {
  b.liveEnabled_ = true;
  if (b.hooks_ & kHookOnEnable) b.OnEnable();
  // OnEnable may have disabled the behaviour or hidden its object; queuing it now would undo the
  // removal disable() just made.
  if (!b.enabled_ || !b.gameObject().activeInHierarchy()) return;
  // Start runs once in a lifetime, so a behaviour shown again after its Start goes straight back
  // to the call lists.
  if (b.started_) {
    addToUpdate(b);
  } else if (!b.inStartQueue_) {
    b.inStartQueue_ = true;
    startQueue_.push_back(&b);
  }
}

// ---------------------------------------------------------------- out

void Lifecycle::disable(Behaviour& b) {
  if (!b.liveEnabled_) return;
  b.liveEnabled_ = false;
  // Leaves the lists before OnDisable runs; done afterwards, it would throw out a behaviour that
  // its own OnDisable had enabled again.
  removeFromUpdate(b);
  if (b.hooks_ & kHookOnDisable) b.OnDisable();
}

void Lifecycle::retire(Behaviour& b) {
  // Routines stop here and not in disable(), so merely switching enabled off leaves them running.
  scheduler_.stop(b);
  disable(b);
}

void Lifecycle::deactivate(GameObject& go) {
  // Indexed with the size read afresh, since OnDisable may add components and reallocate the
  // vector. Scripts go first, while engine components still count as live, the reverse of
  // activate().
  for (size_t i = 0; i < go.components_.size(); ++i)
    if (auto* b = dynamic_cast<Behaviour*>(go.components_[i].get())) retire(*b);
  for (size_t i = 0; i < go.components_.size(); ++i) go.components_[i]->onWorldActiveChanged(false);
}

void Lifecycle::scheduleDestroy(Object* obj) {
  if (obj->destroyed_ || obj->destroyPending_) return;
  obj->destroyPending_ = true;
  destroyQueue_.push_back(obj);
  // The queue holds raw pointers; this shared reference keeps the object valid until the flush,
  // even when its parent is destroyed earlier in the same batch.
  destroyKeep_.push_back(obj->weak_from_this().lock());
}

// OnDestroy for every awoken behaviour of the tree, parents first.
void Lifecycle::finalHooks(GameObject& go) {
  for (size_t i = 0; i < go.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(go.components_[i].get());
    if (b && b->awoken_ && !b->isDestroyed() && (b->hooks_ & kHookOnDestroy)) b->OnDestroy();
  }
  for (size_t i = 0; i < go.children_.size(); ++i) finalHooks(*go.children_[i]);
}

// Ends what a component still has running and marks it destroyed.
void Lifecycle::release(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    // Catches routines that OnDisable or OnDestroy started after retire() had stopped the earlier
    // ones.
    scheduler_.stop(*b);
    scheduler_.cancelInvoke(*b, nullptr);
  }
  c.markDestroyed();
}

void Lifecycle::destroyNow(GameObject& go) {
  // Detaching may drop the last owning reference, yet go is still written to at the end.
  std::shared_ptr<Object> keep = go.shared_from_this();
  if (go.activeInHierarchy_) {
    go.activeSelf_ = false;
    go.propagateActive(false);
  }
  // Runs before anything is marked or detached, so OnDestroy still sees the whole tree in place.
  finalHooks(go);
  struct Mark {
    Lifecycle& life;
    void operator()(GameObject& g) const {
      g.inWorld_ = false;
      g.scene_ = nullptr;
      for (auto& c : g.components_) life.release(*c);
      for (auto& ch : g.children_) (*this)(*ch);
      g.markDestroyed();
    }
  };
  Mark{*this}(go);
  if (GameObject* parent = go.parent_) {
    auto& list = parent->children_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &go; }), list.end());
  } else if (removeRoot_) {
    removeRoot_(go);
  }
  go.parent_ = nullptr;
}

void Lifecycle::destroyComponentNow(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    scheduler_.cancelInvoke(*b, nullptr);
    retire(*b);
    if (b->awoken_ && (b->hooks_ & kHookOnDestroy)) b->OnDestroy();
  } else {
    c.onWorldActiveChanged(false);
  }
  c.markDestroyed();
  if (GameObject* owner = c.gameObjectPtr()) {
    auto& list = owner->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; }), list.end());
  }
}

void Lifecycle::flushDestroys() {
  while (!destroyQueue_.empty()) {
    destroyBatch_.clear();
    destroyBatch_.swap(destroyQueue_);  // destroys asked for by OnDestroy come in the next round
    for (Object* obj : destroyBatch_) {
      // With parent and child both queued, destroying the parent marks the child too, and its own
      // entry is skipped here.
      if (obj->destroyed_) continue;
      if (auto* go = dynamic_cast<GameObject*>(obj)) destroyNow(*go);
      else if (auto* c = dynamic_cast<Component*>(obj)) destroyComponentNow(*c);
      else obj->markDestroyed();
    }
  }
  destroyBatch_.clear();
  destroyKeep_.clear();
}

// ---------------------------------------------------------------- frame phases

void Lifecycle::runStarts() {
  // The size is read each time round, so a behaviour queued by another's Start gets its own Start
  // in this same phase.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Behaviour* b = startQueue_[i];
    if (!b) continue;
    b->inStartQueue_ = false;
    if (b->started_ || b->isDestroyed() || !b->isActiveAndEnabled()) continue;
    // Set before Start, so a behaviour that disables and re-enables itself there joins the lists
    // directly; the add below then finds it listed and does nothing.
    b->started_ = true;
    if (b->hooks_ & kHookStart) b->Start();
    if (b->isActiveAndEnabled() && !b->isDestroyed()) addToUpdate(*b);
  }
  startQueue_.clear();
}

void Lifecycle::runIK() {
  // Behaviours that wake during the pass get theirs from the next frame on.
  const size_t n = ikBehaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = ikBehaviours_[i].get();
    if (!b || !b->isActiveAndEnabled()) continue;
    Animator* a = b->GetComponent<Animator>();
    if (!a || !a->enabled) continue;
    ++a->ikPasses;
    b->OnAnimatorIK();
  }
  // Dead entries are dropped only after the loop, because erasing during it would shift the
  // indexes.
  if (std::any_of(ikBehaviours_.begin(), ikBehaviours_.end(), [](auto& r) { return !r; }))
    ikBehaviours_.erase(std::remove_if(ikBehaviours_.begin(), ikBehaviours_.end(), [](auto& r) { return !r; }),
                        ikBehaviours_.end());
}

int Lifecycle::updateListSize() const { return updates_.size(); }

void Lifecycle::addToUpdate(Behaviour& b) {
  if (b.hooks_ & kHookUpdate) updates_.add(b);
  if (b.hooks_ & kHookFixedUpdate) fixedUpdates_.add(b);
}

void Lifecycle::removeFromUpdate(Behaviour& b) {
  if (b.inStartQueue_) {
    // Leaving the live world before its Start: forget it (it queues again when shown).
    for (auto& q : startQueue_)
      if (q == &b) q = nullptr;
    b.inStartQueue_ = false;
  }
  updates_.remove(b);
  fixedUpdates_.remove(b);
}

// ---------------------------------------------------------------- call lists

void CallList::add(Behaviour& b) {
  // A slot of zero or more is the behaviour's index in list_; a negative one means it is not
  // listed.
  if (b.*slot_ >= 0) return;
  b.*slot_ = static_cast<int>(list_.size());
  list_.push_back(&b);
}

void CallList::remove(Behaviour& b) {
  if (b.*slot_ < 0) return;
  // Blanked, not erased, so a running pass and the other behaviours' slots keep their indexes.
  list_[b.*slot_] = nullptr;
  b.*slot_ = -1;
  dirty_ = true;
}

void CallList::run() {
  const size_t n = list_.size();
  Behaviour* const* list = list_.data();
  for (size_t i = 0; i < n; ++i) {
    // The list may grow during the loop (reallocating), so index through data() afresh
    // only when it did; prefetching the next object hides most of the pointer chase.
    if (list != list_.data()) list = list_.data();
    if (i + 4 < n) __builtin_prefetch(list[i + 4]);
    if (Behaviour* b = list[i]) (b->*call_)();
  }
  if (!dirty_) return;
  // Closes gaps in place, keeping order. If A removes B from [A, B, C], the pass skips the gap,
  // calls C, then moves C from slot 2 to 1.
  size_t w = 0;
  for (Behaviour* b : list_) {
    if (!b) continue;
    b->*slot_ = static_cast<int>(w);
    list_[w++] = b;
  }
  list_.resize(w);
  dirty_ = false;
}

int CallList::size() const {
  return static_cast<int>(std::count_if(list_.begin(), list_.end(), [](auto* b) { return b; }));
}

// Trigger contacts: found in the world's contact manifolds after each step, compared
// with the last step's set of object pairs, then dispatched to the behaviours.
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternals.h"

namespace {

// The first point of the manifold where the shapes overlap, with the parts it joins.
bool touching(const btPersistentManifold& mf, int& part0, int& part1) {
  for (int p = 0; p < mf.getNumContacts(); ++p) {
    const btManifoldPoint& pt = mf.getContactPoint(p);
    if (pt.getDistance() < 0) {
      part0 = pt.m_index0;
      part1 = pt.m_index1;
      return true;
    }
  }
  return false;
}

// Calls the hook on every behaviour of the object that overrides it.
void deliver(GameObject& go, Collider& other, bool enter) {
  unsigned bit = enter ? kHookTriggerEnter : kHookTriggerExit;
  for (Behaviour* b : go.GetComponents<Behaviour>()) {
    if (b->isDestroyed() || !(b->hookMask() & bit)) continue;
    if (enter) b->OnTriggerEnter(other);
    else b->OnTriggerExit(other);
  }
}

}  // namespace

// Trigger pairs: the contact of a trigger with another collider, kept once per pair of
// objects (the first contact found names its colliders), sorted by pairKey. A pair needs a
// moving side, and a body does not touch its own triggers.
void PhysicsInternals::collectTriggerPairs(std::vector<KeyedPair>& now) {
  now.clear();
  auto pairUp = [&](ColliderLink& trig, PhysicsSlot s, int part) {
    Collider* other = nullptr;
    BodyLink* otherBody = nullptr;
    if (s.collider) {
      other = s.collider->collider;
      otherBody = s.collider->body;
    } else if (s.body) {
      otherBody = s.body;
      if (s.body->parts.empty()) return;
      ColliderLink* hit = s.body->partAt(part);
      other = (hit ? hit : s.body->parts[0])->collider;
    }
    if (!other || (!otherBody && !trig.body) || (otherBody && otherBody == trig.body)) return;
    GameObject* triggerObject = trig.collider->gameObjectPtr();
    GameObject* otherObject = otherBody ? otherBody->rb->gameObjectPtr() : other->gameObjectPtr();
    if (triggerObject == otherObject) return;
    TriggerPair tp;
    tp.trigger.reset(trig.collider);
    tp.other.reset(other);
    tp.triggerObject = triggerObject;
    tp.otherObject = otherObject;
    tp.order = now.size();
    now.emplace_back(pairKey(triggerObject, otherObject), std::move(tp));
  };
  for (int m = 0, n = dispatcher->getNumManifolds(); m < n; ++m) {
    const btPersistentManifold& mf = *dispatcher->getManifoldByIndexInternal(m);
    int parts[2];
    if (!touching(mf, parts[0], parts[1])) continue;
    PhysicsSlot s[2] = {slotOf(mf.getBody0()), slotOf(mf.getBody1())};
    for (int side = 0; side < 2; ++side)
      if (s[side].collider && s[side].collider->trigger()) pairUp(*s[side].collider, s[1 - side], parts[1 - side]);
  }
  std::sort(now.begin(), now.end(), [](const KeyedPair& x, const KeyedPair& y) {
    return x.first != y.first ? x.first < y.first : x.second.order < y.second.order;
  });
  now.erase(std::unique(now.begin(), now.end(), [](const KeyedPair& x, const KeyedPair& y) { return x.first == y.first; }),
            now.end());
}

void PhysicsInternals::updateTriggers() {
  std::vector<KeyedPair>& now = overlapsNext;
  collectTriggerPairs(now);
  // Both lists are sorted by key: one walk finds the pairs that ended and those that began.
  exits.clear();
  enters.clear();
  size_t i = 0, j = 0;
  while (i < overlaps.size() || j < now.size()) {
    if (j == now.size() || (i < overlaps.size() && overlaps[i].first < now[j].first)) exits.push_back(overlaps[i++].second);
    else if (i == overlaps.size() || now[j].first < overlaps[i].first) enters.push_back(now[j++].second);
    else ++i, ++j;
  }
  overlaps.swap(now);
  auto byObjects = [](const TriggerPair& x, const TriggerPair& y) {
    auto k = [](const TriggerPair& p) {
      return std::make_pair(p.triggerObject->instanceId(), p.otherObject->instanceId());
    };
    return k(x) < k(y);
  };
  std::sort(exits.begin(), exits.end(), byObjects);
  std::sort(enters.begin(), enters.end(), byObjects);
  // Callbacks may move, hide or destroy anything: check before each one.
  auto fire = [](TriggerPair& p, bool enter) {
    auto ready = [&] { return p.trigger && p.other && p.trigger->isLive() && p.other->isLive(); };
    if (!ready()) return;
    deliver(*p.triggerObject, *p.other, enter);
    if (!ready()) return;
    deliver(*p.otherObject, *p.trigger, enter);
  };
  for (auto& p : exits) fire(p, false);
  for (auto& p : enters) fire(p, true);
  exits.clear();
  enters.clear();
}

// Trigger contacts: found from the ghost objects' contact manifolds after each step,
// compared with the last step's set of object pairs, then dispatched to the behaviours.
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternals.h"

namespace {

bool touching(btBroadphasePair& pair, btManifoldArray& manifolds, const btCollisionObject* ghost, int& otherPart) {
  manifolds.clear();
  if (pair.m_algorithm) pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int m = 0; m < manifolds.size(); ++m) {
    btPersistentManifold* mf = manifolds[m];
    bool ghostFirst = mf->getBody0() == ghost;
    for (int p = 0; p < mf->getNumContacts(); ++p) {
      const btManifoldPoint& pt = mf->getContactPoint(p);
      if (pt.getDistance() < 0) {
        otherPart = ghostFirst ? pt.m_index1 : pt.m_index0;
        return true;
      }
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

void PhysicsInternals::updateTriggers() {
  std::unordered_map<uint64_t, TriggerPair> now;
  btManifoldArray manifolds;
  for (auto& link : colliders) {
    btPairCachingGhostObject* ghost = link->ghost;
    if (!ghost) continue;
    btHashedOverlappingPairCache* cache = ghost->getOverlappingPairCache();
    if (cache->getNumOverlappingPairs() == 0) continue;
    dispatcher->dispatchAllCollisionPairs(cache, world->getDispatchInfo(), dispatcher.get());
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      int part = -1;
      if (!touching(pairs[i], manifolds, ghost, part)) continue;
      auto* a = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
      auto* b = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
      PhysicsSlot s = slotOf(a == ghost ? b : a);
      Collider* other = nullptr;
      BodyLink* otherBody = nullptr;
      if (s.collider) {
        other = s.collider->collider;
        otherBody = s.collider->body;
      } else if (s.body) {
        otherBody = s.body;
        if (s.body->parts.empty()) continue;
        int n = static_cast<int>(s.body->parts.size());
        other = s.body->parts[part >= 0 && part < n ? part : 0]->collider;
      }
      // A pair needs a moving side, and a body does not touch its own triggers.
      if (!other || (!otherBody && !link->body) || (otherBody && otherBody == link->body)) continue;
      GameObject* triggerObject = link->collider->gameObjectPtr();
      GameObject* otherObject = otherBody ? otherBody->rb->gameObjectPtr() : other->gameObjectPtr();
      if (triggerObject == otherObject) continue;
      TriggerPair tp;
      tp.trigger.reset(link->collider);
      tp.other.reset(other);
      tp.triggerObject = triggerObject;
      tp.otherObject = otherObject;
      now.emplace(pairKey(triggerObject, otherObject), std::move(tp));
    }
  }
  std::vector<TriggerPair> exits, enters;
  for (auto& [key, p] : overlaps)
    if (!now.count(key)) exits.push_back(p);
  for (auto& [key, p] : now)
    if (!overlaps.count(key)) enters.push_back(p);
  overlaps = std::move(now);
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
}

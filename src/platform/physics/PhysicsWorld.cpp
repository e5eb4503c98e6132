/*
 * Runs the Bullet simulation behind the engine's fixed steps and answers ray queries against it.
 * PhysicsWorld::get() builds the world on first use and hangs step() on the engine, whose hook
 * then keeps the world alive. PhysicsInternals holds the bodies and colliders, and a Bullet object
 * leads back to its owner through a slot number. A step keeps a fixed order: rebuild changed
 * bodies, hooks, simulation, write-back, hooks, triggers.
 */
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsInternals.h"

namespace {
// The world of the current engine. The engine's fixed-step hook owns it, so it goes
// with its engine; everything else holds it weakly.
struct CurrentWorld {
  std::weak_ptr<PhysicsWorld> world;
  const Engine* owner = nullptr;
};
CurrentWorld& currentWorld() {
  static CurrentWorld c;
  return c;
}
}  // namespace

btVector3 toBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform poseOf(const Vector3& p, const Quaternion& q) { return btTransform(toBt(q.normalized()), toBt(p)); }

// The world keeps plain pointers to the other four objects, so they must be built before it and
// outlive it.
PhysicsInternals::PhysicsInternals()
    : config(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(config.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get())) {
  world->setGravity(btVector3(0, -9.81f, 0));
  // Static colliders are re-boxed when scripts move them, not every step.
  world->setForceUpdateAllAabbs(false);
}

PhysicsInternals::~PhysicsInternals() {
  // Bullet objects leave the world before they are freed.
  for (auto& b : bodies)
    if (b->body && b->body->isInWorld()) world->removeRigidBody(b->body.get());
  for (auto& c : colliders)
    if (c->object && c->object->getBroadphaseHandle()) world->removeCollisionObject(c->object.get());
}

// Takes the most recently freed slot first and grows the array only when none is free: with slots
// 0 to 2 in use and 1 freed, the next call returns 1, not 3.
int PhysicsInternals::allocSlot(PhysicsSlot s) {
  if (!freeSlots.empty()) {
    int i = freeSlots.back();
    freeSlots.pop_back();
    slots[i] = s;
    return i;
  }
  slots.push_back(s);
  return static_cast<int>(slots.size()) - 1;
}

// Until the slot is reused, a lookup through the old index finds nothing. Free a slot only once,
// since a second call would list it twice and give two owners the same number.
void PhysicsInternals::freeSlot(int slot) {
  if (slot < 0) return;
  slots[slot] = {};
  freeSlots.push_back(slot);
}

PhysicsSlot PhysicsInternals::slotOf(const btCollisionObject* o) const {
  int i = o ? o->getUserIndex() : -1;
  return i >= 0 && i < static_cast<int>(slots.size()) ? slots[i] : PhysicsSlot{};
}

// Ordering the ids first gives the same key whichever way round the pair comes: 7 and 3 both give
// (3 << 32) ^ 7.
uint64_t PhysicsInternals::pairKey(const GameObject* a, const GameObject* b) {
  uint64_t x = a->instanceId(), y = b->instanceId();
  if (x > y) std::swap(x, y);
  return (x << 32) ^ y;
}

btRigidBody* PhysicsInternals::bodyOf(const Rigidbody& rb) { return rb.link_ ? rb.link_->body.get() : nullptr; }

// ---------------------------------------------------------------- the world

PhysicsWorld::PhysicsWorld() : in_(std::make_unique<PhysicsInternals>()) {}
PhysicsWorld::~PhysicsWorld() = default;

std::shared_ptr<PhysicsWorld> PhysicsWorld::get() {
  auto& cur = currentWorld();
  Engine& engine = Engine::get();
  // The owner is compared too, because a world of an earlier engine may still be alive.
  if (auto w = cur.world.lock(); w && cur.owner == &engine) return w;
  std::shared_ptr<PhysicsWorld> w(new PhysicsWorld());
  cur.world = w;
  cur.owner = &engine;
  // The engine's hook keeps the world: it lives as long as its engine.
  w->in_->fixedStep = engine.addPhaseHook(FramePhase::FixedStep, [w](double dt) { w->step(static_cast<float>(dt)); });
  return w;
}

PhysicsWorld* PhysicsWorld::current() {
  auto& cur = currentWorld();
  auto w = cur.world.lock();
  return w && cur.owner == &Engine::get() ? w.get() : nullptr;
}

Vector3 PhysicsWorld::gravity() const { return fromBt(in_->world->getGravity()); }

void PhysicsWorld::setGravity(Vector3 g) {
  if (!g.isFinite()) return;
  in_->world->setGravity(toBt(g));
  for (auto& b : in_->bodies)
    if (b->rb->useGravity && !b->rb->isKinematic()) {
      b->body->setGravity(toBt(g));
      // A sleeping body would stay at rest under the new gravity, so it is woken.
      b->body->activate(true);
    }
}

void PhysicsWorld::step(float dt) {
  for (auto& b : in_->bodies)
    if (b->dirty) in_->rebuildBody(*b);
  in_->stepHooks.run(dt);
  // With zero substeps Bullet advances once by exactly dt and carries no leftover time over.
  in_->world->stepSimulation(dt, 0, dt);
  ++in_->steps;
  in_->writeBack();
  in_->afterStepHooks.run(dt);
  in_->updateTriggers();
}

long PhysicsWorld::stepCount() const { return in_->steps; }

Hook PhysicsWorld::addStepHook(StepHook hook, Stage stage) {
  return (stage == Stage::AfterStep ? in_->afterStepHooks : in_->stepHooks).add(std::move(hook));
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const {
  Vector3 d = direction.normalized();
  // The form !(maxDistance > 0) refuses NaN as well, and an infinite length would give no usable
  // end point.
  if (!origin.isFinite() || d.sqrMagnitude() == 0 || !(maxDistance > 0) || !std::isfinite(maxDistance)) return false;
  RayHit h;
  if (!in_->castRay(toBt(origin), toBt(origin + d * maxDistance), PhysicsGroup::SolidQuery, nullptr, h)) return false;
  hit.point = h.point;
  hit.normal = h.normal;
  hit.distance = h.fraction * maxDistance;
  PhysicsSlot s = in_->slotOf(h.object);
  // A hit on a body is credited to its first part; a body without parts leaves the collider null
  // although the call returns true.
  hit.collider = s.collider ? s.collider->collider : (s.body && !s.body->parts.empty() ? s.body->parts[0]->collider : nullptr);
  return true;
}

int PhysicsWorld::liveColliderCount() const { return static_cast<int>(in_->colliders.size()); }
int PhysicsWorld::liveBodyCount() const { return static_cast<int>(in_->bodies.size()); }

#pragma once
// Inside the physics world: what the physics and vehicle sources share. Not for scripts.
// Bullet's types are only named here; their headers stay in the .cpp files.
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

class btCollisionObject;
class btCollisionShape;
class btCompoundShape;
class btRigidBody;
class btDiscreteDynamicsWorld;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btVector3;
class btQuaternion;
class btTransform;

// Conversions between our math types and Bullet's (both: y up, same handedness of data).
btVector3 toBt(const Vector3& v);
Vector3 fromBt(const btVector3& v);
btQuaternion toBt(const Quaternion& q);
Quaternion fromBt(const btQuaternion& q);
btTransform poseOf(const Vector3& p, const Quaternion& q);
// Collision groups: who may touch whom.
namespace PhysicsGroup {
// Triggers that stand still (Trigger) never pair with each other; those riding on a
// body (Rider) meet everything that moves and every trigger.
constexpr int Dynamic = 1, Static = 2, Kinematic = 4, Trigger = 16, Rider = 64;
constexpr int DynamicMask = Dynamic | Static | Kinematic | Trigger | Rider;
constexpr int StaticMask = Dynamic;
constexpr int KinematicMask = Dynamic | Trigger | Rider;
constexpr int TriggerMask = Dynamic | Kinematic | Rider;
constexpr int RiderMask = Dynamic | Kinematic | Trigger | Rider;
constexpr int SolidQuery = Dynamic | Static | Kinematic;  // rays of wheels and scripts
}  // namespace PhysicsGroup

struct BodyLink;

// A live collider. Solid colliders of a body are parts of its compound shape; other solid
// colliders are static bodies of their own; triggers are collision objects without
// contact response, read from the world's contact manifolds after each step.
struct ColliderLink {
  Collider* collider = nullptr;
  Ref<Collider> ref;
  int slot = -1;                                 // index in PhysicsInternals::slots
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;     // static body or trigger; null for a body part
  bool isTrigger = false;
  BodyLink* body = nullptr;                      // the body it belongs to or rides on
  bool trigger() const { return isTrigger; }
};

struct BodyLink {
  Rigidbody* rb = nullptr;
  Ref<Rigidbody> ref;
  int slot = -1;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderLink*> parts;              // solid colliders in the compound
  std::vector<ColliderLink*> riders;             // triggers that move with the body
  bool dirty = false;                            // a part left without a rebuild; rebuilt before the next step
  // The part whose shape is child `index` of the compound, or nullptr.
  ColliderLink* partAt(int index) const;
};

// The typed handle kept in a Bullet object's user index: what component it stands for.
struct PhysicsSlot {
  ColliderLink* collider = nullptr;
  BodyLink* body = nullptr;
};

// A trigger contact between two objects, with the colliders that made it.
struct TriggerPair {
  Ref<Collider> trigger, other;
  GameObject* triggerObject = nullptr;
  GameObject* otherObject = nullptr;
  size_t order = 0;  // when it was found in its step
};

// The closest solid hit along a ray.
struct RayHit {
  const btCollisionObject* object = nullptr;
  Vector3 point, normal;
  float fraction = 1;
};

struct PhysicsInternals {
  PhysicsInternals();
  ~PhysicsInternals();

  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btBroadphaseInterface> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;

  std::vector<std::unique_ptr<ColliderLink>> colliders;
  std::vector<std::unique_ptr<BodyLink>> bodies;
  std::vector<PhysicsSlot> slots;
  std::vector<int> freeSlots;
  HookList<float> stepHooks, afterStepHooks;
  Hook fixedStep;  // the engine's FixedStep phase steps this world
  long steps = 0;
  // Set while the world writes poses back, so transforms do not push them back in.
  bool writingBack = false;
  // Trigger pairs overlapping after the last step, sorted by object pair (pairKey); the
  // others are reused each step so that a steady step allocates nothing.
  using KeyedPair = std::pair<uint64_t, TriggerPair>;
  std::vector<KeyedPair> overlaps, overlapsNext;
  std::vector<TriggerPair> exits, enters;
  void collectTriggerPairs(std::vector<KeyedPair>& into);

  // --- handles
  int allocSlot(PhysicsSlot s);
  void freeSlot(int slot);
  PhysicsSlot slotOf(const btCollisionObject* o) const;

  // --- links (Links.cpp)
  void addCollider(Collider& c);
  // `dying`: the component is being freed with its object; touch no transform.
  void removeCollider(Collider& c, bool dying);
  void placeStatic(ColliderLink& link);
  void wakeBodiesIn(const btVector3& lo, const btVector3& hi);
  void colliderMoved(Collider& c);
  // Puts a live collider where it belongs now (part of a body, static, or trigger),
  // ignoring `leaving` when looking for its body.
  void rebind(ColliderLink& link, const Rigidbody* leaving, bool rebuild = true);
  // Takes the collider out of the world and out of its body; without `rebuild` the body
  // only drops the shape (no transform is read) and is rebuilt before the next step.
  void detach(ColliderLink& link, bool rebuild);
  void addBody(Rigidbody& rb);
  // Takes the body out; its colliders find their new place unless the object is dying.
  void removeBody(Rigidbody& rb, bool rebindParts);
  void bodyMoved(Rigidbody& rb);
  void bodySettingsChanged(Rigidbody& rb);
  void rebuildBody(BodyLink& b);
  void writeBack();
  void syncRiders(BodyLink& b);
  void dropPairsOf(const Collider* c);

  // --- rays (Rays.cpp): groups in `mask` only, never `ignore`
  bool castRay(const btVector3& from, const btVector3& to, int mask, const btCollisionObject* ignore,
               RayHit& hit) const;

  // --- triggers (Triggers.cpp)
  void updateTriggers();

  // The component ids of a pair of objects, in order.
  static uint64_t pairKey(const GameObject* a, const GameObject* b);

  // Access for the vehicle part.
  static PhysicsInternals& of(PhysicsWorld& w) { return *w.in_; }
  static btRigidBody* bodyOf(const Rigidbody& rb);
};

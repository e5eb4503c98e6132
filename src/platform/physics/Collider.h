#pragma once
// Colliders: the shapes physics sees, placed by their object's transform. A collider on
// an object with a Rigidbody (on the object or an ancestor) is part of that body; any
// other collider is static and follows its object when a script moves it. A trigger
// collider takes part in no collision; it reports OnTriggerEnter / OnTriggerExit to the
// behaviours of both objects instead, once per pair of objects (see PhysicsWorld.h).
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Rigidbody;
class PhysicsWorld;
class TerrainCollider;
struct ColliderLink;

// The shape in the object's local space, before the object's scale.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Plane, HeightField } kind = Kind::Box;
  Vector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                     // sphere, capsule
  float height = 2.0f;                     // capsule: full height, caps included
  int axis = 1;                            // capsule: 0 = x, 1 = y, 2 = z
  const TerrainCollider* terrain = nullptr;  // height field: its grid
};

class Collider : public Component {
 public:
  static void Register(TypeBuilder<Collider>& t);
  Collider() = default;
  // Copies the settings only; the copy joins the world on its own.
  Collider(const Collider& o)
      : Component(o), isTrigger(o.isTrigger), center(o.center), friction(o.friction), bounciness(o.bounciness) {}
  ~Collider() override;

  bool isTrigger = false;
  Vector3 center;           // offset from the object's origin, in its local space
  float friction = 0.6f;
  float bounciness = 0.0f;  // restitution, 0..1

  // The body this collider belongs to: a Rigidbody on its object or the nearest ancestor.
  Rigidbody* attachedRigidbody() const;
  // In the physics world now (its object is active in the hierarchy).
  bool isLive() const { return link_ != nullptr; }
  virtual ColliderShape shape() const = 0;
  // After changing the shape, center, trigger flag or friction of a live collider.
  void refresh();

  void onWorldActiveChanged(bool active) override;
  void onTransformMoved() override;
  void onCreated() override;

 protected:
  // What is wrong with the shape's settings, or "" (reported when created from a file).
  virtual std::string shapeProblem() const { return ""; }

 private:
  friend class PhysicsWorld;
  friend struct PhysicsInternals;
  std::weak_ptr<PhysicsWorld> world_;
  ColliderLink* link_ = nullptr;  // owned by the world
};

// A box of `size` (full extents) around `center`.
class BoxCollider : public Collider {
 public:
  static void Register(TypeBuilder<BoxCollider>& t);
  const char* typeName() const override { return "BoxCollider"; }
  Vector3 size = Vector3::one();
  ColliderShape shape() const override;

 protected:
  std::string shapeProblem() const override;
};

class SphereCollider : public Collider {
 public:
  static void Register(TypeBuilder<SphereCollider>& t);
  const char* typeName() const override { return "SphereCollider"; }
  float radius = 0.5f;
  ColliderShape shape() const override;

 protected:
  std::string shapeProblem() const override;
};

// A capsule along `direction` (0 = x, 1 = y, 2 = z); `height` includes both caps.
class CapsuleCollider : public Collider {
 public:
  static void Register(TypeBuilder<CapsuleCollider>& t);
  const char* typeName() const override { return "CapsuleCollider"; }
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  ColliderShape shape() const override;

 protected:
  std::string shapeProblem() const override;
};

// Static ground without end: the plane through the object's position, facing its up
// axis. Never part of a body; a trigger flag is ignored.
class PlaneCollider : public Collider {
 public:
  static void Register(TypeBuilder<PlaneCollider>& t);
  const char* typeName() const override { return "PlaneCollider"; }
  ColliderShape shape() const override;
};

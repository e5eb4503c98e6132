/*
 * Connects collider components to the physics world and describes their shapes. A collider joins
 * the world when it becomes active and leaves it when deactivated or destroyed; in between,
 * refreshes and transform moves are passed on to PhysicsInternals. It holds the world weakly, so
 * these calls are skipped once the world is gone. Bad settings are only logged at creation, and
 * the registrations at the end expose the fields by name.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/core/Registry.h"

Collider::~Collider() {
  // The box, sphere or capsule part is already destroyed here, so nothing reached from this call
  // may use shape fields or overrides of the derived class.
  if (auto w = world_.lock()) PhysicsInternals::of(*w).removeCollider(*this, true);
}

Rigidbody* Collider::attachedRigidbody() const {
  // The search begins at the collider's own object, so the nearest body wins; with none up to the
  // root the result is null.
  for (GameObject* g = gameObjectPtr(); g; g = g->parent())
    if (auto* rb = g->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

void Collider::onCreated() {
  std::string problem = shapeProblem();
  // The negated comparisons also catch NaN, which friction < 0 would let through. The first
  // problem found is the one reported.
  if (problem.empty() && !(friction >= 0)) problem = "friction must be 0 or more";
  if (problem.empty() && !(bounciness >= 0 && bounciness <= 1)) problem = "bounciness must be between 0 and 1";
  if (problem.empty() && !center.isFinite()) problem = "center must be finite";
  if (!problem.empty())
    Debug::LogError(std::string(typeName()) + " on '" + gameObject().path() + "': " + problem);
}

void Collider::onWorldActiveChanged(bool active) {
  if (active) {
    auto w = PhysicsWorld::get();
    // Remembers the world it joined, so that it later leaves that same one. Deactivation keeps the
    // reference, so the destructor can ask for removal a second time.
    world_ = w;
    PhysicsInternals::of(*w).addCollider(*this);
  } else if (auto w = world_.lock()) {
    PhysicsInternals::of(*w).removeCollider(*this, false);
  }
}

void Collider::refresh() {
  // Without a link_ there is nothing to rebind, so fields changed before then need no refresh.
  if (auto w = world_.lock(); w && link_) PhysicsInternals::of(*w).rebind(*link_, nullptr);
}

void Collider::onTransformMoved() {
  if (auto w = world_.lock(); w && link_) PhysicsInternals::of(*w).colliderMoved(*this);
}

ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  // size holds full edge lengths: (2, 1, 4) becomes half extents (1, 0.5, 2). A negative size,
  // though reported at creation, still yields positive extents.
  s.halfExtents = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f, std::fabs(size.z) * 0.5f};
  return s;
}

std::string BoxCollider::shapeProblem() const {
  // NaN fails the comparisons, and isFinite() rejects infinity.
  return size.x > 0 && size.y > 0 && size.z > 0 && size.isFinite() ? "" : "size must be above 0 on every axis";
}

std::string SphereCollider::shapeProblem() const {
  return radius > 0 && std::isfinite(radius) ? "" : "radius must be above 0";
}

std::string CapsuleCollider::shapeProblem() const {
  if (!(radius > 0 && std::isfinite(radius))) return "radius must be above 0";
  // Unlike the radius, a height of 0 is allowed.
  if (!(height >= 0 && std::isfinite(height))) return "height must be 0 or more";
  return direction >= 0 && direction <= 2 ? "" : "direction must be 0 (x), 1 (y) or 2 (z)";
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = std::fabs(radius);
  return s;
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = std::fabs(radius);
  s.height = std::fabs(height);
  // An invalid direction falls back to the y axis: 5 gives 1.
  s.axis = direction >= 0 && direction <= 2 ? direction : 1;
  return s;
}

ColliderShape PlaneCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Plane;
  return s;
}

namespace {
template <class T>
void colliderFields(TypeBuilder<T>& t) {
  // TypeBuilder is specific to one type, so a derived Register cannot pass its builder to
  // Collider::Register; this template shares the fields instead. Scene files use these names, so
  // renaming one breaks them.
  t.field("isTrigger", &T::isTrigger);
  t.field("center", &T::center);
  t.field("friction", &T::friction);
  t.field("bounciness", &T::bounciness);
}
}  // namespace

void Collider::Register(TypeBuilder<Collider>& t) {
  colliderFields(t);
}
static const TypeRegistration<Collider> regCollider("Collider");
void BoxCollider::Register(TypeBuilder<BoxCollider>& t) {
  colliderFields(t);
  t.field("size", &BoxCollider::size);
}
static const TypeRegistration<BoxCollider> regBox("BoxCollider");
void SphereCollider::Register(TypeBuilder<SphereCollider>& t) {
  colliderFields(t);
  t.field("radius", &SphereCollider::radius);
}
static const TypeRegistration<SphereCollider> regSphere("SphereCollider");
void CapsuleCollider::Register(TypeBuilder<CapsuleCollider>& t) {
  colliderFields(t);
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
  t.field("direction", &CapsuleCollider::direction);
}
static const TypeRegistration<CapsuleCollider> regCapsule("CapsuleCollider");
void PlaneCollider::Register(TypeBuilder<PlaneCollider>& t) {
  colliderFields(t);
}
static const TypeRegistration<PlaneCollider> regPlane("PlaneCollider");

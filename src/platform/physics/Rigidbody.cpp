/*
 * Keeps a component's settings and velocities in step with its Bullet body, which exists only
 * while link_ is set. Activation asks the world to add the body and deactivation to remove it; in
 * between, getters read Bullet and setters write both Bullet and the stored copy. The world is
 * held weakly, so calls into it lock the pointer first and do nothing once it is gone.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/core/Registry.h"

namespace {
// Returns true when the value was refused, so that a setter can log and leave in one line.
bool refuseNonFinite(const Rigidbody& rb, Vector3 v, const char* what) {
  if (v.isFinite()) return false;
  Debug::LogError(std::string("Refused a non-finite ") + what + " for '" +
                  (rb.gameObjectPtr() ? rb.gameObject().name() : std::string("?")) + "'");
  return true;
}
}  // namespace

// Reads velocities through the getters, so copying a live body takes its simulated speed and not
// the older stored one. world_ and link_ keep their empty defaults.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      freezeRotation(o.freezeRotation),
      centerOfMass(o.centerOfMass),
      kinematic_(o.kinematic_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {}

Rigidbody::~Rigidbody() {
  if (auto w = world_.lock()) PhysicsInternals::of(*w).removeBody(*this, false);
}

void Rigidbody::onCreated() {
  std::string problem;
  // The negated comparisons also catch NaN, which fails every ordered comparison.
  if (!(mass > 0 && std::isfinite(mass))) problem = "mass must be above 0";
  else if (!(drag >= 0) || !(angularDrag >= 0)) problem = "drag and angularDrag must be 0 or more";
  else if (!centerOfMass.isFinite()) problem = "centerOfMass must be finite";
  if (!problem.empty()) Debug::LogError("Rigidbody on '" + gameObject().path() + "': " + problem);
}

void Rigidbody::onWorldActiveChanged(bool active) {
  if (active) {
    auto w = PhysicsWorld::get();
    world_ = w;
    PhysicsInternals::of(*w).addBody(*this);
  } else if (auto w = world_.lock()) {
    // A hidden body rests; shown again it starts from standstill.
    velocity_ = angularVelocity_ = Vector3{};
    PhysicsInternals::of(*w).removeBody(*this, true);
  }
}

void Rigidbody::onTransformMoved() {
  if (auto w = world_.lock(); w && link_) PhysicsInternals::of(*w).bodyMoved(*this);
}

void Rigidbody::setKinematic(bool k) {
  if (k == kinematic_) return;
  kinematic_ = k;
  // Cleared in both directions, so a body switched back to simulated starts from rest. Setting the
  // same value again returns above and keeps the speed.
  velocity_ = angularVelocity_ = Vector3{};
  if (link_) {
    link_->body->setLinearVelocity(btVector3(0, 0, 0));
    link_->body->setAngularVelocity(btVector3(0, 0, 0));
  }
  applySettings();
}

void Rigidbody::applySettings() {
  if (auto w = world_.lock(); w && link_) PhysicsInternals::of(*w).bodySettingsChanged(*this);
}

Vector3 Rigidbody::velocity() const { return link_ ? fromBt(link_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(Vector3 v) {
  if (refuseNonFinite(*this, v, "velocity")) return;
  if (kinematic_) return;  // physics does not move a kinematic body
  velocity_ = v;
  if (link_) {
    link_->body->setLinearVelocity(toBt(v));
    // Bullet does not move a sleeping body, so a new velocity needs the wake-up to take effect.
    link_->body->activate(true);
  }
}

Vector3 Rigidbody::angularVelocity() const {
  return link_ ? fromBt(link_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
  if (refuseNonFinite(*this, w, "angular velocity")) return;
  if (kinematic_) return;
  angularVelocity_ = w;
  if (link_) {
    // Bullet does not apply the angular factor here itself. A factor of (0, 0, 0) turns any
    // requested spin into none.
    link_->body->setAngularVelocity(toBt(w) * link_->body->getAngularFactor());
    link_->body->activate(true);
  }
}

void Rigidbody::AddForce(Vector3 force) {
  if (refuseNonFinite(*this, force, "force")) return;
  // A force on a body that is not live is dropped, not kept for later.
  if (kinematic_ || !link_) return;
  link_->body->applyCentralForce(toBt(force));
  link_->body->activate(true);
}

void Rigidbody::teleport(Vector3 position) {
  if (!position.isFinite()) {
    refuseNonFinite(*this, position, "position");
    return;
  }
  transform().setPosition(position);
  // Must follow the move: stop() copies the body's current pose into its interpolation pose, and
  // would otherwise copy the old one.
  stop();
}

void Rigidbody::stop() {
  velocity_ = angularVelocity_ = Vector3{};
  if (!link_) return;
  btRigidBody& b = *link_->body;
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.clearForces();
  // Bullet derives the poses it hands to motion states from this second set of pose and
  // velocities. Left alone, it could still carry the old motion.
  b.setInterpolationWorldTransform(b.getWorldTransform());
  b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
}

void Rigidbody::Register(TypeBuilder<Rigidbody>& t) {
  t.field("mass", &Rigidbody::mass);
  t.field("drag", &Rigidbody::drag);
  t.field("angularDrag", &Rigidbody::angularDrag);
  t.field("useGravity", &Rigidbody::useGravity);
  t.field("freezeRotation", &Rigidbody::freezeRotation);
  t.field("centerOfMass", &Rigidbody::centerOfMass);
  // Registered as properties so that writes pass through the setters with their checks and
  // wake-ups; the entries above are bare members.
  t.property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic);
  t.property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity);
  t.property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity);
  t.method("Stop", &Rigidbody::stop);
}
static const TypeRegistration<Rigidbody> regRigidbody("Rigidbody");

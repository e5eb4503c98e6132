#pragma once
// A simulated (or kinematic) body. Its colliders are those on its object and on the
// children below it that have no body of their own. After each physics step the body
// writes its pose back to its object's transform; a script that sets the transform moves
// the body there at once and keeps its velocity (Rigidbody::teleport also stops it).
//
// Kinematic: physics no longer moves the body, it stays exactly where it is (or where
// scripts put it) and still touches triggers; switched back, it falls and moves again.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class PhysicsWorld;
struct BodyLink;

class Rigidbody : public Component {
 public:
  static void Register(TypeBuilder<Rigidbody>& t);
  Rigidbody() = default;
  Rigidbody(const Rigidbody& o);  // settings and velocities, not the live body
  ~Rigidbody() override;
  const char* typeName() const override { return "Rigidbody"; }

  float mass = 1.0f;              // kg
  float drag = 0.0f;              // linear damping, 0..1 per second
  float angularDrag = 0.05f;      // angular damping, 0..1 per second
  bool useGravity = true;
  bool freezeRotation = false;    // physics never turns it (walking characters)
  Vector3 centerOfMass;           // offset from the object's origin, local space

  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool k);
  Vector3 velocity() const;
  // Refuses a non-finite value with an error line naming the object.
  void setVelocity(Vector3 v);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void setAngularVelocity(Vector3 w);
  // Speed in km/h.
  float speedKmh() const { return velocity().magnitude() * 3.6f; }
  void AddForce(Vector3 force);      // newtons, for the next step
  // Moves the body (and its object) to a world position with no velocity left.
  void teleport(Vector3 position);
  // Keeps the pose, drops linear and angular velocity.
  void stop();
  bool isLive() const { return link_ != nullptr; }
  // After changing mass, drag, gravity, freezeRotation or centerOfMass on a live body.
  void applySettings();

  void onWorldActiveChanged(bool active) override;
  void onTransformMoved() override;
  void onCreated() override;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsInternals;
  bool kinematic_ = false;
  Vector3 velocity_, angularVelocity_;  // kept while the body is not live
  std::weak_ptr<PhysicsWorld> world_;
  BodyLink* link_ = nullptr;  // owned by the world
};

#pragma once
// Inside the truck controller: Bullet's raycast vehicle on the truck's chassis body.
// Not for scripts; Bullet's types are only named here.
#include <memory>

#include "platform/core/Object.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

class btRigidBody;
class btRaycastVehicle;
class btVehicleRaycaster;
class TruckController;

struct TruckVehicle {
  TruckVehicle(TruckController& truck, Rigidbody& rb);
  ~TruckVehicle();
  // Sets the wheel forces, brakes and steering for the coming step.
  void drive(float engine, float brakeFront, float brakeRear, float steerDeg, float dt);
  // Anti-roll bars (N per metre of compression difference across an axle), roll damping
  // and damping of yaw beyond what the steering asks (both 1/s), for the coming step.
  void stabilise(float antiRollStiffness, float rollDamping, float yawDamping, float steerDeg, float dt);
  void placeWheelModels();
  float forwardSpeedKmh() const;
  int wheelsOnGround() const;
  // 0 when the tyres grip, up to 1 when they slide (across or along).
  float slip() const;
  // The first solid surface straight below `from` (from a little above it), not the truck.
  bool groundBelow(Vector3 from, Vector3& hit) const;
  // Wheels back at rest length, not turning.
  void resetWheels();

  TruckController& truck;
  Ref<Rigidbody> rb;
  btRigidBody* chassis = nullptr;
  std::weak_ptr<PhysicsWorld> world;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
};

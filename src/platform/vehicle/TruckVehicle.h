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
  void placeWheelModels();
  float forwardSpeedKmh() const;
  int wheelsOnGround() const;

  TruckController& truck;
  Ref<Rigidbody> rb;
  btRigidBody* chassis = nullptr;
  std::weak_ptr<PhysicsWorld> world;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
};

#pragma once
// The drivable truck: a raycast vehicle on the Rigidbody of the same object (the chassis,
// with its colliders), four wheels with suspension, rear-wheel drive, brakes on all
// wheels, a handbrake on the rear ones, front-wheel steering and a top speed. Every
// tuning value is a field. The active truck (VehicleControls::activeTruck) takes the
// player's input; any other truck stands with its parking brake on.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/vehicle/VehicleControls.h"

class Rigidbody;
class Transform;
struct TruckVehicle;

class TruckController : public Component {
 public:
  static void Register(TypeBuilder<TruckController>& t);
  TruckController();
  TruckController(const TruckController& o);  // tuning only
  ~TruckController() override;
  const char* typeName() const override { return "TruckController"; }

  // Chassis
  float mass = 8000.0f;                       // kg, given to the Rigidbody
  Vector3 centerOfMass{0, 0.6f, 0};           // local, low for a loaded truck
  // Wheels: connection points at (+-halfTrack, wheelHeight, frontAxle / rearAxle)
  float frontAxle = 2.4f;
  float rearAxle = -2.2f;
  float halfTrack = 1.05f;
  float wheelHeight = 0.6f;
  float wheelRadius = 0.55f;
  float wheelFriction = 1.2f;                 // tyre grip (friction slip)
  float rollInfluence = 0.1f;                 // 0: no body roll from side forces
  // Suspension (stiffness and damping per unit of chassis mass)
  float suspensionRestLength = 0.4f;
  float suspensionTravel = 0.3f;              // m
  float suspensionStiffness = 25.0f;
  float dampingCompression = 4.4f;
  float dampingRelaxation = 2.3f;
  // Drive
  float engineForce = 15000.0f;               // N at full throttle, over the driven wheels
  float engineBrakeForce = 3000.0f;           // N with no throttle while rolling
  float brakeForce = 48000.0f;                // N at full brake, over all wheels
  float handbrakeForce = 30000.0f;            // N, rear wheels
  float topSpeedKmh = 110.0f;
  float reverseTopSpeedKmh = 20.0f;
  float maxSteerAngle = 35.0f;                // degrees at the front wheels
  float steerSpeed = 2.5f;                    // full-lock fractions per second
  float highSpeedSteerFactor = 0.35f;         // steering left at top speed
  // Optional wheel models, front left, front right, rear left, rear right.
  std::vector<Ref<Transform>> wheelModels;

  // Read-outs
  float speedKmh() const;                     // signed: negative when reversing
  int wheelsOnGround() const;
  float steerAngle() const;                   // degrees, current front-wheel angle
  const DriveInput& appliedInput() const { return applied_; }
  Rigidbody* body() const;
  // After changing the mass, wheel or suspension values of a live truck: the wheels are
  // built again before the next step. (Drive, brake and steering values apply at once.)
  void applyTuning();

  void onWorldActiveChanged(bool active) override;

 private:
  friend struct TruckVehicle;
  void preStep(float dt);
  void dropHooks();
  int hook_ = -1, afterHook_ = -1;
  float steer_ = 0;
  DriveInput applied_;
  std::unique_ptr<TruckVehicle> vehicle_;
};

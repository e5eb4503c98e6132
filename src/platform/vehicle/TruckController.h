#pragma once
// The drivable truck: a raycast vehicle on the Rigidbody of the same object (the chassis,
// with its colliders), four wheels with suspension, rear-wheel drive through an automatic
// gearbox, brakes on all wheels, a handbrake on the rear ones, front-wheel steering and a
// top speed. It keeps its wheels: anti-roll bars, a low centre of mass, a steering lock
// that falls with speed to what the tyres can hold, and roll and yaw damping. A truck on
// its side or roof is set back on its wheels (Recover) after a while, or when the player
// asks, and one that has fallen below the level's lowest land is set back at once. Every tuning value is a field; `figures` may supply the per-truck ones. The
// active truck (VehicleControls::activeTruck) takes the player's input and is heard; any
// other truck stands with its parking brake on.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Hooks.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/vehicle/Gearbox.h"
#include "platform/vehicle/TruckSound.h"
#include "platform/vehicle/VehicleControls.h"

class Rigidbody;
class Transform;
class TruckFigures;
struct TruckVehicle;

// What the chassis and the wheels are built from: a change rebuilds the wheels before the
// next step, so these are written only through TruckController::setBuild (or the registry,
// which takes the same path).
struct TruckBuild {
  // Chassis
  float mass = 8000.0f;                       // kg, given to the Rigidbody
  Vector3 centerOfMass{0, 0.6f, 0};           // local: low, at the chassis rails under the load
  // Wheels: connection points at (+-halfTrack, wheelHeight, frontAxle / rearAxle)
  float frontAxle = 2.4f;
  float rearAxle = -2.2f;
  float halfTrack = 1.05f;
  float wheelHeight = 0.6f;
  float wheelRadius = 0.55f;
  float wheelFriction = 1.2f;                 // tyre grip (friction slip)
  float rollInfluence = 0.3f;                 // 0: no body roll from side forces
  // Suspension (stiffness and damping per unit of chassis mass)
  float suspensionRestLength = 0.4f;
  float suspensionTravel = 0.3f;              // m
  float suspensionStiffness = 25.0f;
  float dampingCompression = 4.4f;
  float dampingRelaxation = 2.3f;
};

class TruckController : public Component {
 public:
  static void Register(TypeBuilder<TruckController>& t);
  TruckController();
  TruckController(const TruckController& o) = default;  // tuning only (the live state starts afresh)
  ~TruckController() override;
  const char* typeName() const override { return "TruckController"; }

  // Per-truck figures (mass, engine, brakes, top speed, grip, steering) taken when live.
  Ref<TruckFigures> figures;
  // Chassis, wheels and suspension: read here, changed through the setters.
  const TruckBuild& build() const { return build_; }
  void setBuild(const TruckBuild& b);
  void setMass(float kg);
  // The values below are read at every step: a change applies at once.
  // Staying upright
  float antiRoll = 1.0f;                      // anti-roll bar stiffness, share of the springs'
  float rollDamping = 3.0f;                   // 1/s, of the body's roll rate
  float yawDamping = 1.5f;                    // 1/s, of yaw beyond what the steering asks
  float cornerGrip = 1.05f;                   // the lock at speed asks this share of the grip
  float recoverAfter = 3.0f;                  // s on its side or roof before it is set back
  // Drive
  float engineForce = 15500.0f;               // N at the wheels, full throttle, low speed
  float enginePowerKw = 330.0f;               // above power / speed the force falls off
  float engineBrakeForce = 3000.0f;           // N with no throttle while rolling
  float brakeForce = 48000.0f;                // N at full brake, over all wheels
  float handbrakeForce = 30000.0f;            // N, rear wheels
  float topSpeedKmh = 110.0f;
  float reverseTopSpeedKmh = 20.0f;
  float maxSteerAngle = 35.0f;                // degrees at the front wheels, at a standstill
  float minSteerAngle = 3.0f;                 // degrees left at any speed
  float steerSpeed = 6.0f;                    // full-lock fractions per second at the wheels
  // Optional wheel models, front left, front right, rear left, rear right.
  std::vector<Ref<Transform>> wheelModels;

  // Read-outs
  float speedKmh() const;                     // signed: negative when reversing
  int wheelsOnGround() const;
  float steerAngle() const;                   // degrees, current front-wheel angle
  float steerLock() const;                    // degrees, the lock allowed at the current speed
  int gear() const { return live_.gearbox.gear; }  // -1 reverse, 0 neutral, 1.. forward
  float rpm() const { return live_.gearbox.rpm; }
  float tyreSlip() const { return live_.slip; }    // 0 gripping .. 1 sliding
  float tilt() const;                         // degrees between the truck's up and world up
  // Hard knocks so far (a sudden change of velocity), and the last one's size in m/s.
  int impacts() const { return live_.impacts; }
  float lastImpact() const { return live_.lastImpact; }
  const DriveInput& appliedInput() const { return live_.applied; }
  Rigidbody* body() const;
  // Copies a truck's figures into the tuning (and rebuilds the wheels).
  void applyFigures(const TruckFigures& s);

  // Sets the truck back on its wheels at rest: on the level's road at the truck's progress
  // along it, facing along the road (Route::recoveryPose), or (no road) where it is,
  // facing the way it was heading. A frozen (kinematic) truck is left where it is.
  void Recover();
  // Sets the truck down at rest on its wheels on the ground at (or below) `pose`.
  void Recover(const Pose& pose);
  // Where Recover() sets a truck standing at `from`, or none: the level's road supplies it
  // (the route registers this; the vehicle knows no route).
  using RecoveryPoses = std::function<std::optional<Pose>(Vector3 from)>;
  static void setRecoveryPoses(RecoveryPoses poses);

  void onWorldActiveChanged(bool active) override;

 private:
  friend struct TruckVehicle;
  // The wheels are built again, from build_, before the next step.
  void rebuildWheels();
  TruckBuild build_;
  void preStep(float dt);
  void afterStep(float dt);
  // What the lamps show (LampSignals on this object), from the input and gear just applied.
  void signalLamps(bool live);
  void ensureVehicle(Rigidbody& rb);
  void drive(const DriveInput& in, float dt);
  // The live state: not copied with the tuning.
  struct Live {
    Live();
    Live(const Live&);
    Live& operator=(const Live&);
    ~Live();
    Hook hook, afterHook;  // in the physics world's steps while live
    float steer = 0;
    DriveInput applied;
    Gearbox gearbox;
    float slip = 0, lastImpact = 0, lyingFor = 0;
    int impacts = 0;
    Vector3 lastVelocity;
    bool figuresApplied = false;
    TruckSound sound;
    std::unique_ptr<TruckVehicle> vehicle;
  } live_;
};

#include "platform/vehicle/TruckController.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Marker.h"
#include "platform/vehicle/TruckFigures.h"
#include "platform/vehicle/TruckVehicle.h"

namespace {
constexpr float kGravity = 9.81f;
// A change of velocity within one step beyond what driving and braking can do: a knock.
constexpr float kImpactAcceleration = 35.0f;  // m/s^2
constexpr float kLyingTilt = 45.0f;           // degrees: no longer upright (side, roof, nose)
constexpr float kFallenBelow = 3.0f;          // m under the level's lowest ground: out of the world
}  // namespace

TruckController::Live::Live() = default;
TruckController::Live::Live(const Live&) {}
TruckController::Live& TruckController::Live::operator=(const Live&) { return *this; }
TruckController::Live::~Live() = default;

TruckController::TruckController() = default;

TruckController::~TruckController() { SoundSource::remove(live_.sound); }

Rigidbody* TruckController::body() const { return gameObjectPtr() ? GetComponent<Rigidbody>() : nullptr; }

void TruckController::rebuildWheels() { live_.vehicle.reset(); }

void TruckController::setBuild(const TruckBuild& b) {
  build_ = b;
  rebuildWheels();
}

void TruckController::setMass(float kg) {
  TruckBuild b = build_;
  b.mass = kg;
  setBuild(b);
}

void TruckController::applyFigures(const TruckFigures& s) {
  TruckBuild b = build_;
  b.mass = s.mass;
  b.wheelFriction = s.wheelFriction;
  engineForce = s.engineForce;
  enginePowerKw = s.enginePowerKw;
  brakeForce = s.brakeForce;
  topSpeedKmh = s.topSpeedKmh;
  maxSteerAngle = s.maxSteerAngle;
  setBuild(b);
}

float TruckController::speedKmh() const { return live_.vehicle ? live_.vehicle->forwardSpeedKmh() : 0.0f; }
int TruckController::wheelsOnGround() const { return live_.vehicle ? live_.vehicle->wheelsOnGround() : 0; }
float TruckController::steerAngle() const { return live_.steer; }

float TruckController::tilt() const {
  if (!gameObjectPtr()) return 0;
  Vector3 up = transform().up();
  return std::acos(Mathf::Clamp(up.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float TruckController::steerLock() const {
  // The tightest turn the tyres can hold at this speed (a little beyond, so that they
  // can squeal), never more than the full lock nor less than the least.
  float v = std::fabs(speedKmh()) / 3.6f;
  float wheelbase = std::max(0.5f, build_.frontAxle - build_.rearAxle);
  float lateral = cornerGrip * build_.wheelFriction * kGravity;
  float held = v > 0.5f ? std::atan(wheelbase * lateral / (v * v)) * Mathf::Rad2Deg : 90.0f;
  return std::clamp(held, std::min(minSteerAngle, maxSteerAngle), maxSteerAngle);
}

void TruckController::onWorldActiveChanged(bool active) {
  VehicleControls::truckLive(*this, active);
  if (active) {
    if (live_.hook) return;
    if (TruckFigures* s = figures.get(); s && !live_.figuresApplied) {
      applyFigures(*s);
      live_.figuresApplied = true;
    }
    auto w = PhysicsWorld::get();
    live_.hook = w->addStepHook([this](float dt) { preStep(dt); });
    live_.afterHook = w->addStepHook([this](float dt) { afterStep(dt); }, PhysicsWorld::Stage::AfterStep);
    SoundSource::add(live_.sound);
    return;
  }
  live_.hook.reset();
  live_.afterHook.reset();
  SoundSource::remove(live_.sound);
  live_.sound.set({});
  live_.vehicle.reset();
  live_.steer = 0;
  live_.applied = {};
  live_.gearbox = {};
  live_.lyingFor = 0;
  signalLamps(false);
}

void TruckController::ensureVehicle(Rigidbody& rb) {
  auto& v = live_.vehicle;
  if (v && v->rb.get() == &rb && v->chassis == PhysicsInternals::bodyOf(rb)) return;
  v.reset();
  rb.mass = build_.mass;
  rb.centerOfMass = build_.centerOfMass;
  rb.applySettings();
  v = std::make_unique<TruckVehicle>(*this, rb);
  live_.lastVelocity = rb.velocity();
}

void TruckController::preStep(float dt) {
  Rigidbody* rb = body();
  if (!rb || !rb->isLive()) {
    live_.vehicle.reset();
    return;
  }
  ensureVehicle(*rb);
  bool driven = VehicleControls::activeTruck() == this;
  live_.applied = driven ? VehicleControls::input() : DriveInput{};
  drive(live_.applied, dt);
}

void TruckController::drive(const DriveInput& in, float dt) {
  TruckVehicle& v = *live_.vehicle;
  float speed = v.forwardSpeedKmh();
  float throttle = in.throttle, brake = in.brake;
  // Throttle against the direction of travel brakes first, then reverses.
  if (throttle < 0 && speed > 2) { brake = std::max(brake, -throttle); throttle = 0; }
  if (throttle > 0 && speed < -2) { brake = std::max(brake, throttle); throttle = 0; }
  live_.gearbox.update(speed / 3.6f, brake > 0.01f ? 0.0f : throttle, build_.wheelRadius, dt);
  float top = throttle >= 0 ? topSpeedKmh : reverseTopSpeedKmh;
  float taper = Mathf::Clamp01((top - std::fabs(speed)) / 5.0f);
  // Full force at low speed, then what the engine's power gives at this speed.
  float byPower = enginePowerKw * 1000.0f / std::max(std::fabs(speed) / 3.6f, 0.1f);
  float force = std::min(engineForce, byPower) * live_.gearbox.driveShare();
  float engine = brake > 0.01f ? 0.0f : throttle * force * taper;
  float wheelBrake = brake * brakeForce / 4;
  if (std::fabs(throttle) < 0.01f && brake < 0.01f)
    // No input: the engine drags a rolling truck down, and a stopped one is held.
    wheelBrake = std::fabs(speed) < 1.0f ? brakeForce / 4 : engineBrakeForce / 4;
  float rearBrake = wheelBrake + (in.handbrake ? handbrakeForce / 2 : 0.0f);
  live_.steer = Mathf::MoveTowards(live_.steer, in.steer * steerLock(), steerSpeed * maxSteerAngle * dt);
  v.drive(engine, wheelBrake, rearBrake, live_.steer, dt);
  v.stabilise(antiRoll * build_.suspensionStiffness * build_.mass, rollDamping, yawDamping, live_.steer, dt);
}

void TruckController::signalLamps(bool live) {
  LampSignals* s = GetComponent<LampSignals>();
  if (!s) {
    if (!live) return;  // never lit: nothing to put out
    s = gameObject().AddComponent<LampSignals>();
  }
  s->braking = live && live_.applied.brake > 0.05f;
  s->reversing = live && live_.gearbox.gear < 0;
}

void TruckController::afterStep(float dt) {
  TruckVehicle* v = live_.vehicle.get();
  signalLamps(v != nullptr);
  if (!v) return;
  v->placeWheelModels();
  Rigidbody* rb = v->rb.get();
  if (!rb || dt <= 0) return;
  // Knocks: the body's velocity changed more in one step than the wheels can do it.
  Vector3 vel = rb->velocity();
  float change = (vel - live_.lastVelocity).magnitude();
  live_.lastVelocity = vel;
  bool driven = VehicleControls::activeTruck() == this;
  if (change / dt > kImpactAcceleration && !rb->isKinematic()) {
    ++live_.impacts;
    live_.lastImpact = change;
    if (driven) live_.sound.impact(change);
  }
  live_.slip = v->slip();
  live_.sound.set({driven && Engine::get().timeScale() > 0.01f, live_.gearbox.rpm,
                   std::fabs(live_.applied.throttle), live_.slip});
  // On its side or roof and no longer rolling over: set back after a while.
  bool lying = tilt() > kLyingTilt && vel.magnitude() < 3.0f && !rb->isKinematic();
  live_.lyingFor = lying ? live_.lyingFor + dt : 0.0f;
  // Through the ground or off its edge, below the lowest land there is: back on the road at once.
  bool fallen = !rb->isKinematic() && rb->transform().position().y < TerrainCollider::lowestLive() - kFallenBelow;
  if (live_.lyingFor >= recoverAfter || fallen) Recover();
}

namespace {
TruckController::RecoveryPoses& recoveryPoses() {
  static TruckController::RecoveryPoses poses;
  return poses;
}
}  // namespace

void TruckController::setRecoveryPoses(RecoveryPoses poses) { recoveryPoses() = std::move(poses); }

void TruckController::Recover() {
  if (!gameObjectPtr()) return;
  const Transform& t = transform();
  if (auto& poses = recoveryPoses())
    if (std::optional<Pose> onRoad = poses(t.position())) return Recover(*onRoad);
  // No road: where it lies, the way it was heading on the ground plane (straight up or
  // down, the way its roof points).
  Vector3 heading = t.forward();
  heading.y = 0;
  if (heading.sqrMagnitude() < 0.01f)
    heading = Vector3{t.up().x, 0, t.up().z} * (t.forward().y > 0 ? -1.0f : 1.0f);
  float yaw = heading.sqrMagnitude() > 1e-6f ? std::atan2(heading.x, heading.z) * Mathf::Rad2Deg : t.eulerAngles().y;
  Recover({t.position(), Quaternion::Euler(0, yaw, 0)});
}

void TruckController::Recover(const Pose& pose) {
  Rigidbody* rb = body();
  // A frozen truck is where the level's scripts hold it (parked, or finishing): left alone.
  if (!rb || !gameObjectPtr() || rb->isKinematic()) return;
  Vector3 at = pose.position;
  Vector3 ground;
  if (live_.vehicle && live_.vehicle->groundBelow(at, ground)) at = ground;
  // At the height where the springs carry the truck (each wheel's spring pushes stiffness x
  // compression x mass), so that it stands still at once.
  float sag = std::min(kGravity / (4 * std::max(build_.suspensionStiffness, 1.0f)), build_.suspensionTravel);
  at.y += build_.wheelRadius + build_.suspensionRestLength - sag - build_.wheelHeight;
  transform().setRotation(pose.rotation);
  rb->teleport(at);
  live_.steer = 0;
  live_.lyingFor = 0;
  live_.gearbox = {};
  live_.lastVelocity = {};
  if (live_.vehicle) live_.vehicle->resetWheels();
}

void TruckController::Register(TypeBuilder<TruckController>& t) {
  // Mass, wheel and suspension values rebuild the wheels of a live truck when a scenario
  // changes them; drive, brake and steering values apply at once.
  constexpr auto rebuild = &TruckController::rebuildWheels;
  t.field("figures", &TruckController::figures);
  t.field("mass", &TruckController::build_, &TruckBuild::mass, rebuild);
  t.field("centerOfMass", &TruckController::build_, &TruckBuild::centerOfMass, rebuild);
  t.field("frontAxle", &TruckController::build_, &TruckBuild::frontAxle, rebuild);
  t.field("rearAxle", &TruckController::build_, &TruckBuild::rearAxle, rebuild);
  t.field("halfTrack", &TruckController::build_, &TruckBuild::halfTrack, rebuild);
  t.field("wheelHeight", &TruckController::build_, &TruckBuild::wheelHeight, rebuild);
  t.field("wheelRadius", &TruckController::build_, &TruckBuild::wheelRadius, rebuild);
  t.field("wheelFriction", &TruckController::build_, &TruckBuild::wheelFriction, rebuild);
  t.field("rollInfluence", &TruckController::build_, &TruckBuild::rollInfluence, rebuild);
  t.field("suspensionRestLength", &TruckController::build_, &TruckBuild::suspensionRestLength, rebuild);
  t.field("suspensionTravel", &TruckController::build_, &TruckBuild::suspensionTravel, rebuild);
  t.field("suspensionStiffness", &TruckController::build_, &TruckBuild::suspensionStiffness, rebuild);
  t.field("dampingCompression", &TruckController::build_, &TruckBuild::dampingCompression, rebuild);
  t.field("dampingRelaxation", &TruckController::build_, &TruckBuild::dampingRelaxation, rebuild);
  t.field("antiRoll", &TruckController::antiRoll);
  t.field("rollDamping", &TruckController::rollDamping);
  t.field("yawDamping", &TruckController::yawDamping);
  t.field("cornerGrip", &TruckController::cornerGrip);
  t.field("recoverAfter", &TruckController::recoverAfter);
  t.field("engineForce", &TruckController::engineForce);
  t.field("enginePowerKw", &TruckController::enginePowerKw);
  t.field("engineBrakeForce", &TruckController::engineBrakeForce);
  t.field("brakeForce", &TruckController::brakeForce);
  t.field("handbrakeForce", &TruckController::handbrakeForce);
  t.field("topSpeedKmh", &TruckController::topSpeedKmh);
  t.field("reverseTopSpeedKmh", &TruckController::reverseTopSpeedKmh);
  t.field("maxSteerAngle", &TruckController::maxSteerAngle);
  t.field("minSteerAngle", &TruckController::minSteerAngle);
  t.field("steerSpeed", &TruckController::steerSpeed);
  t.field("wheelModels", &TruckController::wheelModels);
  t.method("Recover", static_cast<void (TruckController::*)()>(&TruckController::Recover));
}
static const TypeRegistration<TruckController> regTruck("TruckController");

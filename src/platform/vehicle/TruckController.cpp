#include "platform/vehicle/TruckController.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/Registry.h"
#include "platform/vehicle/TruckVehicle.h"

TruckController::TruckController() = default;

TruckController::TruckController(const TruckController& o)
    : Component(o),
      mass(o.mass), centerOfMass(o.centerOfMass),
      frontAxle(o.frontAxle), rearAxle(o.rearAxle), halfTrack(o.halfTrack), wheelHeight(o.wheelHeight),
      wheelRadius(o.wheelRadius), wheelFriction(o.wheelFriction), rollInfluence(o.rollInfluence),
      suspensionRestLength(o.suspensionRestLength), suspensionTravel(o.suspensionTravel),
      suspensionStiffness(o.suspensionStiffness), dampingCompression(o.dampingCompression),
      dampingRelaxation(o.dampingRelaxation), engineForce(o.engineForce), engineBrakeForce(o.engineBrakeForce),
      brakeForce(o.brakeForce), handbrakeForce(o.handbrakeForce), topSpeedKmh(o.topSpeedKmh),
      reverseTopSpeedKmh(o.reverseTopSpeedKmh), maxSteerAngle(o.maxSteerAngle), steerSpeed(o.steerSpeed),
      highSpeedSteerFactor(o.highSpeedSteerFactor), wheelModels(o.wheelModels) {}

TruckController::~TruckController() { dropHooks(); }

void TruckController::dropHooks() {
  if (auto* w = PhysicsWorld::current())
    for (int id : {hook_, afterHook_})
      if (id >= 0) w->removeStepHook(id);
  hook_ = afterHook_ = -1;
}

Rigidbody* TruckController::body() const { return gameObjectPtr() ? GetComponent<Rigidbody>() : nullptr; }

void TruckController::applyTuning() { vehicle_.reset(); }

float TruckController::speedKmh() const { return vehicle_ ? vehicle_->forwardSpeedKmh() : 0.0f; }
int TruckController::wheelsOnGround() const { return vehicle_ ? vehicle_->wheelsOnGround() : 0; }
float TruckController::steerAngle() const { return steer_; }

void TruckController::onWorldActiveChanged(bool active) {
  VehicleControls::truckLive(*this, active);
  if (active) {
    if (hook_ >= 0) return;
    auto w = PhysicsWorld::get();
    hook_ = w->addStepHook([this](float dt) { preStep(dt); });
    // Wheel models follow the chassis where the step left it.
    afterHook_ = w->addStepHook([this](float) { if (vehicle_) vehicle_->placeWheelModels(); },
                                PhysicsWorld::Stage::AfterStep);
    return;
  }
  dropHooks();
  vehicle_.reset();
  steer_ = 0;
  applied_ = {};
}

void TruckController::preStep(float dt) {
  Rigidbody* rb = body();
  if (!rb || !rb->isLive()) {
    vehicle_.reset();
    return;
  }
  if (!vehicle_ || vehicle_->rb.get() != rb || vehicle_->chassis != PhysicsInternals::bodyOf(*rb)) {
    vehicle_.reset();
    rb->mass = mass;
    rb->centerOfMass = centerOfMass;
    rb->applySettings();
    vehicle_ = std::make_unique<TruckVehicle>(*this, *rb);
  }
  bool driven = VehicleControls::activeTruck() == this;
  DriveInput in = driven ? VehicleControls::input() : DriveInput{};
  applied_ = in;
  float speed = vehicle_->forwardSpeedKmh();
  float throttle = in.throttle, brake = in.brake;
  // Throttle against the direction of travel brakes first, then reverses.
  if (throttle < 0 && speed > 2) { brake = std::max(brake, -throttle); throttle = 0; }
  if (throttle > 0 && speed < -2) { brake = std::max(brake, throttle); throttle = 0; }
  float top = throttle >= 0 ? topSpeedKmh : reverseTopSpeedKmh;
  float taper = Mathf::Clamp01((top - std::fabs(speed)) / 5.0f);
  float engine = brake > 0.01f ? 0.0f : throttle * engineForce * taper;
  float wheelBrake = brake * brakeForce / 4;
  if (std::fabs(throttle) < 0.01f && brake < 0.01f)
    // No input: the engine drags a rolling truck down, and a stopped one is held.
    wheelBrake = std::fabs(speed) < 1.0f ? brakeForce / 4 : engineBrakeForce / 4;
  float rearBrake = wheelBrake + (in.handbrake ? handbrakeForce / 2 : 0.0f);
  float speedShare = Mathf::Clamp01(std::fabs(speed) / std::max(topSpeedKmh, 1.0f));
  float lock = maxSteerAngle * (1.0f + (highSpeedSteerFactor - 1.0f) * speedShare);
  steer_ = Mathf::MoveTowards(steer_, in.steer * lock, steerSpeed * maxSteerAngle * dt);
  vehicle_->drive(engine, wheelBrake, rearBrake, steer_, dt);
}

void TruckController::Register(TypeBuilder<TruckController>& t) {
  // Mass, wheel and suspension values rebuild the wheels of a live truck when a scenario
  // changes them; drive, brake and steering values apply at once.
  constexpr auto rebuild = &TruckController::applyTuning;
  t.field("mass", &TruckController::mass, rebuild);
  t.field("centerOfMass", &TruckController::centerOfMass, rebuild);
  t.field("frontAxle", &TruckController::frontAxle, rebuild);
  t.field("rearAxle", &TruckController::rearAxle, rebuild);
  t.field("halfTrack", &TruckController::halfTrack, rebuild);
  t.field("wheelHeight", &TruckController::wheelHeight, rebuild);
  t.field("wheelRadius", &TruckController::wheelRadius, rebuild);
  t.field("wheelFriction", &TruckController::wheelFriction, rebuild);
  t.field("rollInfluence", &TruckController::rollInfluence, rebuild);
  t.field("suspensionRestLength", &TruckController::suspensionRestLength, rebuild);
  t.field("suspensionTravel", &TruckController::suspensionTravel, rebuild);
  t.field("suspensionStiffness", &TruckController::suspensionStiffness, rebuild);
  t.field("dampingCompression", &TruckController::dampingCompression, rebuild);
  t.field("dampingRelaxation", &TruckController::dampingRelaxation, rebuild);
  t.field("engineForce", &TruckController::engineForce);
  t.field("engineBrakeForce", &TruckController::engineBrakeForce);
  t.field("brakeForce", &TruckController::brakeForce);
  t.field("handbrakeForce", &TruckController::handbrakeForce);
  t.field("topSpeedKmh", &TruckController::topSpeedKmh);
  t.field("reverseTopSpeedKmh", &TruckController::reverseTopSpeedKmh);
  t.field("maxSteerAngle", &TruckController::maxSteerAngle);
  t.field("steerSpeed", &TruckController::steerSpeed);
  t.field("highSpeedSteerFactor", &TruckController::highSpeedSteerFactor);
  t.field("wheelModels", &TruckController::wheelModels);
}
static const TypeRegistration<TruckController> regTruck("TruckController");

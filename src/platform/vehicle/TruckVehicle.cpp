// The truck's raycast vehicle: wheels find the ground with rays that ignore triggers and
// the truck itself.
#include "platform/vehicle/TruckVehicle.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsInternals.h"
#include "platform/vehicle/TruckController.h"

namespace {

class GroundRays : public btVehicleRaycaster {
 public:
  GroundRays(const PhysicsInternals& physics, const btCollisionObject* self) : physics_(physics), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    RayHit hit;
    if (!physics_.castRay(from, to, PhysicsGroup::SolidQuery, self_, hit)) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(hit.object);
    if (!body) return nullptr;
    result.m_hitPointInWorld = toBt(hit.point);
    result.m_hitNormalInWorld = toBt(hit.normal);
    result.m_distFraction = hit.fraction;
    return const_cast<btRigidBody*>(body);
  }

 private:
  const PhysicsInternals& physics_;
  const btCollisionObject* self_;
};

}  // namespace

TruckVehicle::TruckVehicle(TruckController& t, Rigidbody& body) : truck(t), rb(&body) {
  auto w = PhysicsWorld::get();
  world = w;
  chassis = PhysicsInternals::bodyOf(body);
  raycaster = std::make_unique<GroundRays>(PhysicsInternals::of(*w), chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = t.suspensionStiffness;
  tuning.m_suspensionCompression = t.dampingCompression;
  tuning.m_suspensionDamping = t.dampingRelaxation;
  tuning.m_maxSuspensionTravelCm = t.suspensionTravel * 100.0f;
  tuning.m_frictionSlip = t.wheelFriction;
  tuning.m_maxSuspensionForce = t.mass * 9.81f * 3.0f;
  vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, raycaster.get());
  vehicle->setCoordinateSystem(0, 1, 2);
  btVector3 down(0, -1, 0), axle(-1, 0, 0);
  Vector3 com = t.centerOfMass;
  const float z[4] = {t.frontAxle, t.frontAxle, t.rearAxle, t.rearAxle};
  const float x[4] = {-t.halfTrack, t.halfTrack, -t.halfTrack, t.halfTrack};
  for (int i = 0; i < 4; ++i) {
    btVector3 at = toBt(Vector3{x[i], t.wheelHeight, z[i]} - com);
    btWheelInfo& wi = vehicle->addWheel(at, down, axle, t.suspensionRestLength, t.wheelRadius, tuning, i < 2);
    wi.m_rollInfluence = t.rollInfluence;
  }
  chassis->activate(true);
}

TruckVehicle::~TruckVehicle() = default;

void TruckVehicle::drive(float engine, float brakeFront, float brakeRear, float steerDeg, float dt) {
  float steer = steerDeg * Mathf::Deg2Rad;
  if (engine != 0 || steer != vehicle->getSteeringValue(0)) chassis->activate(true);
  for (int i = 0; i < 4; ++i) {
    bool front = i < 2;
    vehicle->applyEngineForce(front ? 0.0f : engine * 0.5f, i);
    // Bullet takes a brake as the largest impulse per step that may stop the wheel.
    vehicle->setBrake((front ? brakeFront : brakeRear) * dt, i);
    // A positive angle turns the wheel's heading from +z towards +x: to the driver's right.
    vehicle->setSteeringValue(front ? steer : 0.0f, i);
  }
  // The wheels push before the step, so that gravity and suspension meet inside it and
  // the body's velocity between steps is its true motion. A resting chassis is left
  // alone: it cannot creep, and it keeps no impulses to jump with when it wakes.
  if (chassis->isActive()) vehicle->updateVehicle(dt);
}

void TruckVehicle::placeWheelModels() {
  int n = std::min<int>(4, static_cast<int>(truck.wheelModels.size()));
  for (int i = 0; i < n; ++i) {
    Transform* model = truck.wheelModels[i].get();
    if (!model) continue;
    vehicle->updateWheelTransform(i, true);
    const btTransform& t = vehicle->getWheelTransformWS(i);
    model->setPosition(fromBt(t.getOrigin()));
    model->setRotation(fromBt(t.getRotation()));
  }
}

float TruckVehicle::forwardSpeedKmh() const {
  btVector3 fwd = chassis->getWorldTransform().getBasis().getColumn(2);
  return chassis->getLinearVelocity().dot(fwd) * 3.6f;
}

int TruckVehicle::wheelsOnGround() const {
  int n = 0;
  for (int i = 0; i < vehicle->getNumWheels(); ++i) n += vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
  return n;
}

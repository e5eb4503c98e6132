// The truck's raycast vehicle: wheels find the ground with rays that ignore triggers and
// the truck itself.
#include "platform/vehicle/TruckVehicle.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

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

TruckVehicle::TruckVehicle(TruckController& truckIn, Rigidbody& body) : truck(truckIn), rb(&body) {
  const TruckBuild& t = truckIn.build();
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

void TruckVehicle::stabilise(float antiRollStiffness, float rollDamping, float yawDamping, float steerDeg, float dt) {
  if (!chassis->isActive() || dt <= 0) return;
  const btTransform& pose = chassis->getWorldTransform();
  btVector3 up = pose.getBasis().getColumn(1), fwd = pose.getBasis().getColumn(2);
  btVector3 centre = chassis->getCenterOfMassPosition();
  // Anti-roll bars: the more compressed wheel of an axle lifts its side, the other pulls down.
  for (int axle = 0; axle < 2; ++axle) {
    const btWheelInfo& l = vehicle->getWheelInfo(axle * 2);
    const btWheelInfo& r = vehicle->getWheelInfo(axle * 2 + 1);
    auto compression = [](const btWheelInfo& w) {
      return w.m_raycastInfo.m_isInContact ? w.getSuspensionRestLength() - w.m_raycastInfo.m_suspensionLength : 0.0f;
    };
    btScalar force = (compression(l) - compression(r)) * antiRollStiffness;
    if (l.m_raycastInfo.m_isInContact)
      chassis->applyImpulse(up * (force * dt), l.m_raycastInfo.m_contactPointWS - centre);
    if (r.m_raycastInfo.m_isInContact)
      chassis->applyImpulse(up * (-force * dt), r.m_raycastInfo.m_contactPointWS - centre);
  }
  if (wheelsOnGround() == 0) return;  // in the air: no damping from the road
  // Roll: the spin about the truck's own forward axis fades.
  btVector3 w = chassis->getAngularVelocity();
  btScalar roll = w.dot(fwd);
  w -= fwd * (roll * (1 - std::exp(-rollDamping * dt)));
  // Yaw: spin beyond what the front wheels ask for at this speed fades.
  btScalar speed = chassis->getLinearVelocity().dot(fwd);
  btScalar wheelbase = std::max<btScalar>(0.5f, truck.build().frontAxle - truck.build().rearAxle);
  btScalar asked = speed * std::tan(steerDeg * Mathf::Deg2Rad) / wheelbase;
  btScalar yaw = w.dot(up);
  w -= up * ((yaw - asked) * (1 - std::exp(-yawDamping * dt)));
  chassis->setAngularVelocity(w);
}

float TruckVehicle::slip() const {
  float worst = 0;
  btVector3 side = chassis->getWorldTransform().getBasis().getColumn(0);
  float across = std::fabs(chassis->getLinearVelocity().dot(side));
  for (int i = 0; i < vehicle->getNumWheels(); ++i) {
    const btWheelInfo& w = vehicle->getWheelInfo(i);
    if (w.m_raycastInfo.m_isInContact) worst = std::max(worst, 1.0f - std::clamp(w.m_skidInfo, 0.0f, 1.0f));
  }
  // Sliding sideways faster than a couple of metres a second is a slide too.
  if (wheelsOnGround() > 0) worst = std::max(worst, std::clamp((across - 1.5f) / 4.0f, 0.0f, 1.0f));
  return worst;
}

bool TruckVehicle::groundBelow(Vector3 from, Vector3& hit) const {
  auto w = world.lock();
  if (!w) return false;
  RayHit h;
  if (!PhysicsInternals::of(*w).castRay(toBt(from + Vector3{0, 3, 0}), toBt(from - Vector3{0, 200, 0}),
                                        PhysicsGroup::SolidQuery, chassis, h))
    return false;
  hit = h.point;
  return true;
}

void TruckVehicle::resetWheels() {
  vehicle->resetSuspension();
  for (int i = 0; i < vehicle->getNumWheels(); ++i) {
    btWheelInfo& w = vehicle->getWheelInfo(i);
    w.m_deltaRotation = 0;
    w.m_rotation = 0;
  }
}

#include "platform/vehicle/PlayerCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/LiveList.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/VehicleControls.h"

PlayerCamera* PlayerCamera::active() {
  return LiveList<PlayerCamera>::get().newest([](const PlayerCamera& c) { return c.isActiveAndEnabled(); });
}

const Transform* PlayerCamera::rearViewFrom() {
  if (PlayerCamera* cam = active())
    if (const Transform* t = cam->followed()) return t;
  TruckController* truck = VehicleControls::activeTruck();
  return truck ? &truck->transform() : nullptr;
}

void PlayerCamera::setMode(CameraMode m) {
  // Setting the mode it already has must not snap, or repeated calls would cut the smoothing
  // short.
  if (m == mode) return;
  mode = m;
  snap();
}

void PlayerCamera::SwitchMode() {
  setMode(mode == CameraMode::ThirdPerson ? CameraMode::FirstPerson : CameraMode::ThirdPerson);
}

void PlayerCamera::OnEnable() {
  LiveList<PlayerCamera>::get().add(this);
  snap();
}

void PlayerCamera::OnDisable() { LiveList<PlayerCamera>::get().remove(this); }

Transform* PlayerCamera::followed() const {
  if (Transform* t = target.get()) return t;
  TruckController* truck = VehicleControls::activeTruck();
  return truck ? &truck->transform() : nullptr;
}

void PlayerCamera::Update() {
  // Smoothing on scaled time: a paused game holds the camera where it is.
  float dt = Time::deltaTime();
  // The exponential makes the easing independent of frame rate: at sharpness 6 and a 1/60 s frame
  // the blend is about 0.095, and at zero elapsed time it is 0.
  place(1.0f - std::exp(-std::max(followSharpness, 0.0f) * dt), dt);
}

void PlayerCamera::snap() {
  hasYaw_ = hasFree_ = false;
  // Larger than any real reach, so the next place takes the measured distance outright. If place
  // returns early, these cleared values wait for the first third-person frame.
  pulledIn_ = 1e9f;
  place(1.0f, 0.0f);
}

namespace {
// Heading 0 is +z and 90 is +x. The function along is its inverse, so both must keep this
// convention.
float headingOf(Vector3 v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }
// The shorter way round from heading a to heading b, degrees.
float turnBetween(float a, float b) { return std::remainder(b - a, 360.0f); }
Vector3 along(float yawDeg) { return {std::sin(yawDeg * Mathf::Deg2Rad), 0, std::cos(yawDeg * Mathf::Deg2Rad)}; }
bool within(const Transform* t, const Transform& root) {
  for (; t; t = t->parent())
    if (t == &root) return true;
  return false;
}
}  // namespace

Vector3 PlayerCamera::unblocked(const Transform& target, Vector3 aim, Vector3 want) const {
  Vector3 to = want - aim;
  float length = to.magnitude();
  if (length < 1e-3f) return want;
  Vector3 dir = to * (1 / length);
  float from = 0;
  // The target's own colliders do not count; look past them (a few at most).
  for (int i = 0; i < 4; ++i) {
    RaycastHit hit;
    auto world = PhysicsWorld::get();
    if (!world->raycast(aim + dir * from, dir, length - from, hit)) return want;
    float at = from + hit.distance;
    if (hit.collider && within(&hit.collider->transform(), target)) {
      // Restart 5 cm beyond the hit, so the next ray does not meet the same surface again.
      from = at + 0.05f;
      continue;
    }
    // A wall 6 m out with a clearance of 0.4 gives 5.6 m; the result is never nearer than half a
    // metre.
    return aim + dir * std::max(0.5f, at - clearance);
  }
  return want;
}

void PlayerCamera::place(float blend, float dt) {
  Transform* t = followed();
  if (!t || t == &transform()) return;
  Transform& self = transform();
  if (mode == CameraMode::FirstPerson) {
    self.setPosition(t->TransformPoint(cabOffset));
    self.setRotation(t->rotation());
    return;
  }
  // Behind the target's heading on the ground plane, swinging round to it smoothly.
  Vector3 fwd = t->forward();
  fwd.y = 0;
  float heading = fwd.sqrMagnitude() > 1e-6f ? headingOf(fwd) : (hasYaw_ ? yaw_ : 0.0f);
  if (!hasYaw_ || blend >= 1.0f) yaw_ = heading;
  else {
    float turn = turnBetween(yaw_, heading);
    // A walker heading 60 degrees or more off the view is stepping aside or coming back:
    // the view holds. Closer to straight away, it comes round, the faster the closer.
    if (!swingSideways) turn *= std::max(0.0f, (std::cos(turn * Mathf::Deg2Rad) - 0.5f) * 2.0f);
    yaw_ += turn * (1.0f - std::exp(-std::max(turnSharpness, 0.0f) * dt));
  }
  hasYaw_ = true;
  // Speed pulls it back and up, and moves the aim ahead along the travel.
  Vector3 velocity;
  if (auto* rb = t->GetComponent<Rigidbody>(); rb && rb->isLive()) velocity = rb->velocity();
  velocity.y = 0;
  float share = Mathf::Clamp01(velocity.magnitude() * 3.6f / std::max(fullSpeedKmh, 1.0f));
  Vector3 ahead = velocity.sqrMagnitude() > 0.25f ? velocity.normalized() * (lookAhead * share) : Vector3{};
  Vector3 aim = t->position() + Vector3::up() * lookHeight + ahead;
  Vector3 back = along(yaw_);
  Vector3 want = t->position() - back * (distance + pullBack * share) + Vector3::up() * (height + rise * share);
  // The smoothed place it would have with nothing in the way ...
  free_ = blend >= 1.0f || !hasFree_ ? want : Vector3::Lerp(free_, want, blend);
  hasFree_ = true;
  Vector3 pos = free_;
  // ... and where it stands: never inside what is in between, in at once, back out gently.
  Vector3 pivot = t->position() + Vector3::up() * lookHeight;
  Vector3 clear = unblocked(*t, pivot, pos);
  float reach = Vector3::Distance(pivot, clear), full = Vector3::Distance(pivot, pos);
  pulledIn_ = reach < pulledIn_ ? reach : pulledIn_ + (reach - pulledIn_) * blend;
  if (pulledIn_ < full) pos = pivot + (pos - pivot) * (pulledIn_ / std::max(full, 1e-3f));
  self.setPosition(pos);
  Vector3 look = aim - pos;
  if (look.sqrMagnitude() > 1e-6f) self.setRotation(Quaternion::LookRotation(look));
}

static const EnumRegistration<CameraMode> regMode({{"ThirdPerson", CameraMode::ThirdPerson},
                                                   {"FirstPerson", CameraMode::FirstPerson}});
void PlayerCamera::Register(TypeBuilder<PlayerCamera>& t) {
  t.field("mode", &PlayerCamera::mode);
  t.field("target", &PlayerCamera::target);
  t.field("distance", &PlayerCamera::distance);
  t.field("height", &PlayerCamera::height);
  t.field("lookHeight", &PlayerCamera::lookHeight);
  t.field("cabOffset", &PlayerCamera::cabOffset);
  t.field("swingSideways", &PlayerCamera::swingSideways);
  t.field("followSharpness", &PlayerCamera::followSharpness);
  t.field("turnSharpness", &PlayerCamera::turnSharpness);
  t.field("lookAhead", &PlayerCamera::lookAhead);
  t.field("pullBack", &PlayerCamera::pullBack);
  t.field("rise", &PlayerCamera::rise);
  t.field("fullSpeedKmh", &PlayerCamera::fullSpeedKmh);
  t.field("clearance", &PlayerCamera::clearance);
  t.method("SwitchMode", &PlayerCamera::SwitchMode);
  t.method("SetThirdPerson", &PlayerCamera::SetThirdPerson);
  t.method("SetFirstPerson", &PlayerCamera::SetFirstPerson);
}
static const TypeRegistration<PlayerCamera> regCamera("PlayerCamera");

#include "MovingPath.h"

#include <algorithm>
#include <cmath>

namespace {
// The rotation looking along `dir` with world up, as Quaternion::LookRotation gives it, built
// from half angles of yaw and pitch without trigonometry: followers turn every frame.
Quaternion lookAlong(Vector3 dir) {
  const float len = dir.magnitude();
  const float h = std::sqrt(dir.x * dir.x + dir.z * dir.z) / len;  // cos pitch
  if (h < 1e-4f) return Quaternion::LookRotation(dir);                 // straight up or down
  const float cosYaw = dir.z / (h * len), sinYaw = dir.x / (h * len), sinPitch = -dir.y / len;
  const float cy = std::sqrt(std::max(0.0f, (1 + cosYaw) * 0.5f));
  const float sy = std::copysign(std::sqrt(std::max(0.0f, (1 - cosYaw) * 0.5f)), sinYaw);
  const float cx = std::sqrt(std::max(0.0f, (1 + h) * 0.5f));
  const float sx = std::copysign(std::sqrt(std::max(0.0f, (1 - h) * 0.5f)), sinPitch);
  return {cy * sx, sy * cx, -sy * sx, cy * cx};  // yaw about y, then pitch about x
}
}  // namespace

void MovingPath::Register(TypeBuilder<MovingPath>& t) {
  t.field("PathFollow", &MovingPath::PathFollow);
  t.field("currentWayPointID", &MovingPath::currentWayPointID);
  t.field("speed", &MovingPath::speed);
  t.field("reachDisance", &MovingPath::reachDisance);
  t.field("rotationSpeed", &MovingPath::rotationSpeed);
}
static const TypeRegistration<MovingPath> reg("MovingPath");

void MovingPath::Update() {
  walkingpath* path = PathFollow.get();
  if (!path || path->path_objs.empty()) return;  // nothing to follow: stand still
  const int count = static_cast<int>(path->path_objs.size());
  if (currentWayPointID < 0 || currentWayPointID >= count) currentWayPointID = 0;
  Transform* point = path->path_objs[currentWayPointID].get();
  if (!point) {  // a marker was destroyed: head for the next one
    if (++currentWayPointID >= count) currentWayPointID = 0;
    return;
  }

  const float dt = Time::deltaTime();
  Transform& self = transform();
  const Vector3 target = point->position();
  const Vector3 before = self.position();
  const Vector3 after = Vector3::MoveTowards(before, target, speed * dt);
  self.setPosition(after);

  // Standing on the point gives no direction to look in: keep the heading.
  const Vector3 look = target - after;
  if (look.sqrMagnitude() > 1e-12f)
    self.setRotation(Quaternion::Slerp(self.rotation(), lookAlong(look), Mathf::Clamp01(dt * rotationSpeed)));

  if (Vector3::Distance(before, target) <= reachDisance) ++currentWayPointID;
  if (currentWayPointID >= count) currentWayPointID = 0;
}

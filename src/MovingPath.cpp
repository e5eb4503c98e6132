#include "MovingPath.h"

static const TypeRegistration<MovingPath> reg("MovingPath", [](auto& t) {
  t.field("PathFollow", &MovingPath::PathFollow);
  t.field("currentWayPointID", &MovingPath::currentWayPointID);
  t.field("speed", &MovingPath::speed);
  t.field("reachDisance", &MovingPath::reachDisance);
  t.field("rotationSpeed", &MovingPath::rotationSpeed);
});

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
    self.setRotation(Quaternion::Slerp(self.rotation(), Quaternion::LookRotation(look), Mathf::Clamp01(dt * rotationSpeed)));

  if (Vector3::Distance(before, target) <= reachDisance) ++currentWayPointID;
  if (currentWayPointID >= count) currentWayPointID = 0;
}

/*
 * Measures positions against a road's centre line and remembers how far along it the driven truck
 * has come. Queries first bring the cached world points and running distances up to date, then
 * find a segment and interpolate within it. While the object is active, a hook after each physics
 * step passes the active truck's position to follow(), which goes through the tracker to locate()
 * and raises the progress. recoveryPose() turns that progress back into a place and heading on the
 * road.
 */
#include "platform/route/Route.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/LiveList.h"
#include "platform/core/Registry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/VehicleControls.h"

namespace {
// A truck set back on its wheels lands on the live road, at its progress along it.
[[maybe_unused]] const bool recoversOnTheRoad = [] {
  // The live route is looked up at each recovery, not captured here, so the pose follows a change
  // of level.
  TruckController::setRecoveryPoses([](Vector3 from) -> std::optional<Pose> {
    if (Route* road = Route::live()) return road->recoveryPose(from);
    return std::nullopt;
  });
  return true;
}();

float flatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

void Route::onWorldActiveChanged(bool active) {
  dirty_ = true;
  if (!active) {
    LiveList<Route>::get().remove(this);
    hook_.reset();
    return;
  }
  LiveList<Route>::get().add(this);
  // A hook already held is kept: a second one would follow the truck twice per step.
  if (hook_) return;
  hook_ = PhysicsWorld::get()->addStepHook(
      [this](float) {
        if (live() != this) return;
        TruckController* t = VehicleControls::activeTruck();
        if (!t) return;
        // Must come before follow(), or the old truck's furthest point would hold the new one's
        // progress up.
        if (t != followed_) resetProgress();  // another truck handed over: its own progress
        followed_ = t;
        follow(t->transform().position());
      },
      PhysicsWorld::Stage::AfterStep);
}

Route* Route::live() {
  return LiveList<Route>::get().newest(
      [](const Route& r) { return r.gameObject().activeInHierarchy() && r.points.size() >= 2; });
}

void Route::update() const {
  if (!dirty_) return;
  dirty_ = false;
  world_.clear();
  cumulative_.clear();
  const Transform& t = transform();
  float sum = 0;
  // Distances ignore height: local points (0,0,0), (3,5,4), (3,5,10) on an unmoved object give 0,
  // 5 and 11.
  for (const Vector3& p : points) {
    Vector3 w = t.TransformPoint(p);
    if (!world_.empty()) sum += flatDistance(world_.back(), w);
    world_.push_back(w);
    cumulative_.push_back(sum);
  }
}

const std::vector<Vector3>& Route::worldPoints() const {
  update();
  return world_;
}

float Route::length() const {
  update();
  return cumulative_.empty() ? 0.0f : cumulative_.back();
}

// Needs at least two points and an up-to-date cache, as size() - 2 would wrap below that. With
// distances 0, 50, 120, along 50 gives segment 1, and 120 is held back from 2 to 1.
size_t Route::segmentAt(float along) const {
  // The last point at or before `along`, kept off the final point so a segment follows it.
  auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), along);
  size_t i = it == cumulative_.begin() ? 0 : static_cast<size_t>(it - cumulative_.begin()) - 1;
  return std::min(i, cumulative_.size() - 2);
}

Route::Place Route::locate(Vector3 world, float from, float to) const {
  update();
  Place best;
  if (world_.size() < 2) {
    if (!world_.empty()) best.point = world_.front();
    return best;
  }
  float bestDist = INFINITY;
  for (size_t i = segmentAt(std::max(from, 0.0f)) + 1; i < world_.size(); ++i) {
    float start = cumulative_[i - 1];
    if (start > to) break;
    Vector3 a = world_[i - 1], b = world_[i];
    float len = cumulative_[i] - start;
    // Segments of almost no length are skipped, since the projection divides by len squared.
    if (cumulative_[i] < from || len <= 1e-4f) continue;
    float t = ((world.x - a.x) * (b.x - a.x) + (world.z - a.z) * (b.z - a.z)) / (len * len);
    // Keeps the foot point inside both the segment and the window: on a segment from 100 to 120 m
    // with from = 110, t cannot drop below 0.5.
    t = std::clamp(t, std::clamp((from - start) / len, 0.0f, 1.0f), std::clamp((to - start) / len, 0.0f, 1.0f));
    Vector3 p = Vector3::LerpUnclamped(a, b, t);
    float d = flatDistance(world, p);
    if (d < bestDist) {
      bestDist = d;
      // Positive offside: the position lies to the right of the direction of travel.
      float side = (b.z - a.z) * (world.x - a.x) - (b.x - a.x) * (world.z - a.z);
      best = {start + t * len, side >= 0 ? d : -d, p};
    }
  }
  return best;
}

Route::Place Route::Tracker::update(const Route& r, Vector3 world) {
  constexpr float kBack = 5.0f, kAhead = 40.0f;
  if (&r != route) {
    route = &r;
    along = -1;
  }
  Place p = along < 0 ? r.locate(world) : r.locate(world, along - kBack, along + kAhead);
  if (along >= 0 && std::fabs(p.offside) > 2 * r.width) {
    // Lost the road here (off across the fields, or moved): wherever it is nearest now.
    Place anywhere = r.locate(world);
    // The far place wins only when strictly nearer, so a mover lost off the road does not jump
    // legs on a tie.
    if (std::fabs(anywhere.offside) < std::fabs(p.offside)) p = anywhere;
  }
  along = p.along;
  return p;
}

Vector3 Route::pointAt(float along) const {
  update();
  if (world_.empty()) return transform().position();
  if (world_.size() < 2 || along <= 0) return world_.front();
  if (along >= cumulative_.back()) return world_.back();
  size_t i = segmentAt(along);
  float len = cumulative_[i + 1] - cumulative_[i];
  return len > 1e-4f ? Vector3::Lerp(world_[i], world_[i + 1], (along - cumulative_[i]) / len) : world_[i + 1];
}

float Route::headingAt(float along) const {
  float len = length();
  // Stops half a metre short of the end so the two sampled points stay apart: on a 100 m route the
  // last heading runs from 99.5 to 100.
  float a = std::clamp(along, 0.0f, std::max(0.0f, len - 0.5f));
  Vector3 d = pointAt(a + 0.5f) - pointAt(a);
  return std::atan2(d.x, d.z) * Mathf::Rad2Deg;
}

void Route::follow(Vector3 world) {
  truckPlace_ = tracker_.update(*this, world);
  // Taking the larger value means reversing from 120 m to 90 m leaves the progress at 120.
  if (std::fabs(truckPlace_.offside) <= width) progress_ = std::max(progress_, truckPlace_.along);
}

void Route::resetProgress() {
  progress_ = -1;
  tracker_ = {};
  truckPlace_ = {};
}

Pose Route::recoveryPose(Vector3 world) const {
  float along = progress_ >= 0 ? progress_ : locate(world).along;
  return {pointAt(along), Quaternion::Euler(0, headingAt(along), 0)};
}

void Route::Register(TypeBuilder<Route>& t) {
  // World points are cached from `points`, so refresh is registered with it to mark them stale;
  // width is read directly and needs none.
  t.field("points", &Route::points, &Route::refresh);
  t.field("width", &Route::width);
}

static const TypeRegistration<Route> regRoute("Route");

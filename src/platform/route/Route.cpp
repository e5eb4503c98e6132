/*
 * Measures places along a level's road in ground-plane metres. length(), locate() and pointAt()
 * walk the same world-space segments and add up their flat lengths, so an `along` from one fits
 * the others and height does not count. Tracker narrows locate() to a stretch round its last
 * place.
 */
#include "platform/route/Route.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/LiveList.h"
#include "platform/core/Registry.h"

namespace {
float flatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

void Route::onWorldActiveChanged(bool active) {
  if (active) LiveList<Route>::get().add(this);
  else LiveList<Route>::get().remove(this);
}

Route* Route::live() {
  return LiveList<Route>::get().newest(
      [](const Route& r) { return r.gameObject().activeInHierarchy() && r.points.size() >= 2; });
}

// Refills the shared world_ at each call, so the points follow a moved object. A reference kept
// from an earlier call sees the refill, and two threads must not query one route at once.
const std::vector<Vector3>& Route::worldPoints() const {
  world_.clear();
  const Transform& t = transform();
  for (const Vector3& p : points) world_.push_back(t.TransformPoint(p));
  return world_;
}

float Route::length() const {
  const auto& w = worldPoints();
  float sum = 0;
  for (size_t i = 1; i < w.size(); ++i) sum += flatDistance(w[i - 1], w[i]);
  return sum;
}

Route::Place Route::locate(Vector3 world, float from, float to) const {
  const auto& w = worldPoints();
  Place best;
  float bestDist = INFINITY, start = 0;
  for (size_t i = 1; i < w.size(); ++i) {
    Vector3 a = w[i - 1], b = w[i];
    float len = flatDistance(a, b);
    float end = start + len;
    // A segment without length would divide by zero below. If no segment qualifies, the result is
    // a default Place at 0.
    if (end >= from && start <= to && len > 1e-4f) {
      float t = ((world.x - a.x) * (b.x - a.x) + (world.z - a.z) * (b.z - a.z)) / (len * len);
      // Keeps t on the segment and in the window: for a segment from 100 to 150 m, from = 110
      // allows t from 0.2 up.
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
    start = end;
  }
  return best;
}

Route::Place Route::Tracker::update(const Route& r, Vector3 world) {
  // A mover that jumps beyond this stretch gets the nearest point within it, not its true place.
  constexpr float kBack = 5.0f, kAhead = 40.0f;
  if (&r != route) {
    route = &r;
    along = -1;
  }
  Place p = along < 0 ? r.locate(world) : r.locate(world, along - kBack, along + kAhead);
  along = p.along;
  return p;
}

Vector3 Route::pointAt(float along) const {
  const auto& w = worldPoints();
  if (w.empty()) return transform().position();
  float start = 0;
  for (size_t i = 1; i < w.size(); ++i) {
    float len = flatDistance(w[i - 1], w[i]);
    if (along <= start + len && len > 1e-4f) return Vector3::Lerp(w[i - 1], w[i], (along - start) / len);
    start += len;
  }
  return along <= 0 ? w.front() : w.back();
}

float Route::headingAt(float along) const {
  float len = length();
  // Leaves half a metre ahead to measure, so the end still has a direction: on a 100 m route, 120
  // becomes 99.5.
  float a = std::clamp(along, 0.0f, std::max(0.0f, len - 0.5f));
  Vector3 d = pointAt(a + 0.5f) - pointAt(a);
  return std::atan2(d.x, d.z) * Mathf::Rad2Deg;
}

void Route::Register(TypeBuilder<Route>& t) {
  t.field("points", &Route::points);
  t.field("width", &Route::width);
}

static const TypeRegistration<Route> regRoute("Route");

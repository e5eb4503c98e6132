/*
 * Flattens the markers beneath the object into an ordered point list, at load when the scene gave
 * none and again before each debug drawing, which therefore also replaces a list the scene gave.
 */
#include "walkingpath.h"

namespace {
constexpr float kPointSphereRadius = 0.3f;

// Adds t without testing its own active flag, so RebuildPoints has to drop the root again; an
// inactive child is skipped with everything beneath it.
void collectActive(Transform& t, std::vector<Ref<Transform>>& out) {
  out.emplace_back(&t);
  for (int i = 0; i < t.childCount(); ++i) {
    Transform* child = t.GetChild(i);
    if (child && child->gameObject().activeSelf()) collectActive(*child, out);
  }
}
}  // namespace

void walkingpath::Register(TypeBuilder<walkingpath>& t) {
  t.field("rayColor", &walkingpath::rayColor);
  t.field("path_objs", &walkingpath::path_objs);
}
static const TypeRegistration<walkingpath> reg("walkingpath");

void walkingpath::Awake() {
  if (path_objs.empty()) RebuildPoints();
}

void walkingpath::RebuildPoints() {
  theArray.clear();
  collectActive(transform(), theArray);
  path_objs.clear();
  for (auto& t : theArray)
    if (t.get() != &transform()) path_objs.push_back(t);
}

void walkingpath::OnDrawGizmos(PathDrawing& draw) {
  RebuildPoints();
  for (size_t i = 1; i < path_objs.size(); ++i) {
    if (!path_objs[i - 1] || !path_objs[i]) continue;
    Vector3 from = path_objs[i - 1]->position(), to = path_objs[i]->position();
    draw.line(from, to, rayColor);
    draw.wireSphere(to, kPointSphereRadius, rayColor);
  }
}

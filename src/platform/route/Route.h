#pragma once
// A level's road as data: the ordered points along the centre of the road, from where the
// truck is handed over to the finish, in the object's own space. The autopilot follows it,
// the minimap draws it and the objective line measures along it. The live route is the one
// whose object is active in the hierarchy (one level is played at a time).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Route : public Component {
 public:
  const char* typeName() const override { return "Route"; }
  static void Register(TypeBuilder<Route>& t);
  std::vector<Vector3> points;  // centre line, in order, local to this object
  float width = 8.0f;           // road width in metres

  // Where a world position lies along the route.
  struct Place {
    float along = 0;     // metres from the first point
    float offside = 0;   // metres from the centre line, in the ground plane
    Vector3 point;       // the nearest centre-line point (world)
  };
  // Nearest place, searching only between `from` and `to` metres along (so a route that
  // comes back near itself is not mistaken for its other leg); the whole route by default.
  Place locate(Vector3 world, float from = 0, float to = 1e9f) const;
  // The world point `along` metres from the start (clamped to the ends).
  Vector3 pointAt(float along) const;
  // The ground-plane heading of the route there, degrees clockwise from +z (world yaw).
  float headingAt(float along) const;
  float length() const;
  // The points in world space; kept in a member so per-frame callers allocate nothing.
  const std::vector<Vector3>& worldPoints() const;

  // Follows one mover's progress: each update searches only a little behind and ahead of
  // the last place, so a route that comes back near itself is followed leg by leg.
  struct Tracker {
    float along = -1;  // -1: not placed yet (the first update searches the whole route)
    const Route* route = nullptr;
    Place update(const Route& r, Vector3 world);
  };

  // The route of the level being played, or nullptr.
  static Route* live();
  void onWorldActiveChanged(bool active) override;

 private:
  mutable std::vector<Vector3> world_;
};

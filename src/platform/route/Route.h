#pragma once
// A level's road as data: the ordered points along the centre of the road, from where the
// truck is handed over to the finish, in the object's own space. The autopilot follows it,
// the minimap draws it and the objective line measures along it. The live route is the one
// whose object is active in the hierarchy (one level is played at a time).
//
// The points in world space and the distance along the road to each are kept and worked
// out again only when the object moves or the points change, so a point or a heading at a
// distance is a binary search and the length costs nothing.
//
// The live route follows the driven truck after every physics step and keeps its progress:
// the furthest point of the road it has reached (driving on the road, not across the
// fields). Setting the truck back (R, or after a roll) puts it there, never further on.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Hooks.h"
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
  // The points in world space.
  const std::vector<Vector3>& worldPoints() const;
  // After changing `points` of a route that has been asked something: worked out again.
  void refresh() { dirty_ = true; }

  // Follows one mover's progress: each update searches only a little behind and ahead of
  // the last place, so a route that comes back near itself is followed leg by leg; a mover
  // found far off the road there is looked for along the whole route.
  struct Tracker {
    float along = -1;  // -1: not placed yet (the first update searches the whole route)
    const Route* route = nullptr;
    Place update(const Route& r, Vector3 world);
  };

  // The driven truck's progress: the furthest metres along it has reached on the road
  // (within the road's width of the centre line), -1 before it has been on the road.
  float progress() const { return progress_; }
  // Where the truck is now, as last followed.
  const Place& truckPlace() const { return truckPlace_; }
  // Follows a truck at `world` (the live route does this after every physics step).
  void follow(Vector3 world);
  // Forgets the progress (a new truck is handed over).
  void resetProgress();
  // Where a truck at `world` is set back: on the centre line at the progress (or, before
  // there is any, at the nearest point no further on than the progress), facing along the
  // road. The height is the centre line's; the vehicle finds the ground below it.
  Pose recoveryPose(Vector3 world) const;

  // The route of the level being played, or nullptr.
  static Route* live();
  void onWorldActiveChanged(bool active) override;
  void onTransformMoved() override { dirty_ = true; }

 private:
  void update() const;  // world points and distances, when dirty
  // The segment holding `along`: i such that cumulative_[i] <= along < cumulative_[i+1].
  size_t segmentAt(float along) const;

  mutable std::vector<Vector3> world_;
  mutable std::vector<float> cumulative_;  // metres along to each world point
  mutable bool dirty_ = true;
  float progress_ = -1;
  Tracker tracker_;
  Place truckPlace_;
  MemberHook hook_;  // following the active truck after each physics step, while live
  const void* followed_ = nullptr;  // the truck whose progress this is
};

// The route as data (where a position lies along it) and the autopilot that follows it.
#include <cmath>

#include "../physics/PhysicsFixture.h"
#include "platform/core/Light.h"
#include "platform/render/Marker.h"
#include "platform/route/Autopilot.h"
#include "platform/route/Guidance.h"
#include "platform/route/Route.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/VehicleControls.h"

namespace {

class RouteTest : public PhysicsFixture {
 protected:
  // A hairpin: 100 m north, 20 m east, 100 m back south; its legs lie 20 m apart.
  Route* hairpin(Vector3 origin = {}) {
    GameObject* g = object("Route", origin);
    auto& r = add<Route>(g);
    r.points = {{0, 0, 0}, {0, 0, 100}, {20, 0, 100}, {20, 0, 0}};
    show(g);
    return &r;
  }
};

TEST_F(RouteTest, LocateFindsTheNearestLegWithinTheSearchWindow) {
  Route* r = hairpin();
  EXPECT_FLOAT_EQ(r->length(), 220.0f);
  struct Case { Vector3 at; float from, to, along, offside; };
  const Case cases[] = {
      {{3, 0, 50}, 0, 1e9f, 50, 3},        // beside the way out, to its right
      {{17, 0, 50}, 0, 1e9f, 170, 3},      // beside the way back, also to its right (facing south)
      {{17, 0, 50}, 0, 80, 50, 17},        // the way back is out of the window: the way out
      {{-5, 0, -10}, 0, 1e9f, 0, -std::hypot(5.0f, 10.0f)},  // before the start: the start
  };
  for (const Case& c : cases) {
    Route::Place p = r->locate(c.at, c.from, c.to);
    EXPECT_NEAR(p.along, c.along, 0.01f) << c.at.x << "," << c.at.z;
    EXPECT_NEAR(p.offside, c.offside, 0.01f);
  }
}

TEST_F(RouteTest, PointsAndHeadingsFollowTheObjectAndClampAtTheEnds) {
  Route* r = hairpin({10, 5, 0});
  EXPECT_EQ(r->pointAt(-5), (Vector3{10, 5, 0}));
  EXPECT_EQ(r->pointAt(110), (Vector3{20, 5, 100}));
  EXPECT_EQ(r->pointAt(500), (Vector3{30, 5, 0}));
  EXPECT_NEAR(r->headingAt(50), 0, 0.01f);
  EXPECT_NEAR(r->headingAt(110), 90, 0.01f);
  EXPECT_NEAR(std::fabs(r->headingAt(200)), 180, 0.01f);
  // Moved after it has been asked: the answers move with it.
  r->transform().setPosition({-10, 0, 50});
  EXPECT_EQ(r->pointAt(110), (Vector3{0, 0, 150}));
  EXPECT_FLOAT_EQ(r->length(), 220.0f);
  // New points: worked out again.
  r->points.push_back({20, 0, -30});
  r->refresh();
  EXPECT_FLOAT_EQ(r->length(), 250.0f);
}

// Progress is the furthest point reached on the road; the fields and the other leg of a
// hairpin seen across them do not count until the truck is on that road.
TEST_F(RouteTest, ProgressIsTheFurthestPointReachedOnTheRoad) {
  Route* r = hairpin();
  r->width = 8;
  struct Step { Vector3 at; float progress; const char* what; };
  const Step steps[] = {
      {{1, 0, 10}, 10, "on the road"},
      {{-2, 0, 60}, 60, "further on, within the road's width"},
      {{0, 0, 40}, 60, "backing up keeps the furthest point"},
      {{-60, 0, 90}, 60, "out in the fields beside a later point"},
      {{-3, 0, 95}, 95, "back on the road further on"},
      {{10, 0, 50}, 95, "between the legs, on neither road"},
      {{20, 0, 50}, 170, "on the way back: reached it"},
  };
  EXPECT_EQ(r->progress(), -1.0f);
  Vector3 was = steps[0].at;
  for (const Step& st : steps) {
    // Moved there a metre at a time, as a truck moves between physics steps.
    float d = Vector3::Distance(was, st.at);
    for (float k = 1; k < d; k += 1) r->follow(Vector3::Lerp(was, st.at, k / d));
    r->follow(st.at);
    was = st.at;
    EXPECT_NEAR(r->progress(), st.progress, 0.01f) << st.what;
  }
  r->resetProgress();
  EXPECT_EQ(r->progress(), -1.0f);
}

TEST_F(RouteTest, TheRecoveryPoseIsAtTheProgressFacingAlongTheRoad) {
  Route* r = hairpin({0, 3, 0});
  // Before any progress: the nearest point.
  Pose first = r->recoveryPose({2, 0, 30});
  EXPECT_NEAR(first.position.z, 30, 0.01f);
  EXPECT_NEAR(first.position.y, 3, 0.01f);
  r->follow({0, 0, 80});
  // Never ahead of it, wherever the truck lies (by the finish, on the way back).
  for (Vector3 at : {Vector3{20, 0, 10}, Vector3{-30, 0, 100}, Vector3{0, 0, 20}}) {
    Pose p = r->recoveryPose(at);
    EXPECT_NEAR(r->locate(p.position).along, 80, 0.01f) << at.x << "," << at.z;
    EXPECT_NEAR(p.rotation.eulerAngles().y, 0, 0.5f);
  }
  r->follow({20, 0, 70});  // on the way back, heading south
  EXPECT_NEAR(std::fabs(std::remainder(r->recoveryPose({}).rotation.eulerAngles().y, 360.0f)), 180, 0.5f);
}

// The distance read-out changes no faster than the truck moves, on and off the road, so it
// never jumps; on the road it is the distance along the road.
TEST_F(RouteTest, TheDistanceToGoNeverJumpsWhenTheTruckLeavesTheRoad) {
  Route* r = hairpin();
  GameObject* target = object("Target", {20, 0, 20});  // on the way back, 200 m along
  show(target);
  GameObject* route = r->gameObjectPtr();
  GameObject* stageObject = object("Stage", {}, route);
  auto& stage = add<ObjectiveStage>(stageObject);
  stage.target.reset(target);
  show(stageObject);
  GameObject* who = object("Truck", {0, 0, 0});
  show(who);
  // Up the road, off it to the left far into the fields, across towards the target, back.
  std::vector<Vector3> path;
  for (float z = 0; z <= 50; z += 1) path.push_back({0, 0, z});
  for (float x = -1; x >= -150; x -= 1) path.push_back({x, 0, 50});
  for (float z = 50; z >= -60; z -= 1) path.push_back({-150, 0, z});
  for (float x = -150; x <= 20; x += 1) path.push_back({x, 0, -60});
  float last = -1;
  for (Vector3 at : path) {
    who->transform().setPosition(at);
    r->follow(at);
    float d = RouteGuide::distanceToGo(*r, stage, *who);
    if (last >= 0) {
      EXPECT_LE(std::fabs(d - last), 1.01f) << "at " << at.x << "," << at.z << ": " << last << " -> " << d;
    }
    last = d;
  }
  who->transform().setPosition({0, 0, 50});
  r->follow({0, 0, 50});
  EXPECT_NEAR(RouteGuide::distanceToGo(*r, stage, *who), 150, 0.01f) << "along the road from the progress";
}

// The goal arrow follows the road: it aims at the road some way beyond the progress, and at
// the target itself once that is nearer.
TEST_F(RouteTest, TheGoalArrowAimsAlongTheRoadAheadOfTheProgress) {
  Route* r = hairpin();
  GameObject* target = object("Target", {20, 0, 50});  // on the way back, 170 m along
  show(target);
  GameObject* stageObject = object("Stage", {}, r->gameObjectPtr());
  auto& stage = add<ObjectiveStage>(stageObject);
  stage.target.reset(target);
  show(stageObject);
  GameObject* who = object("Truck", {0, 0, 10});
  show(who);
  r->follow({0, 0, 10});
  Vector3 aim = RouteGuide::aimPoint(*r, stage, *who);
  EXPECT_NEAR(aim.x, 0, 0.01f);
  EXPECT_NEAR(aim.z, 10 + RouteGuide::kAimAhead, 0.01f);
  who->transform().setPosition({20, 0, 80});
  r->follow({20, 0, 80});  // 140 m along: the target is 30 m on
  aim = RouteGuide::aimPoint(*r, stage, *who);
  EXPECT_EQ(aim, target->transform().position());
}

TEST_F(RouteTest, OnlyTheRouteOfTheActiveLevelIsLive) {
  Route* a = hairpin();
  Route* b = hairpin();
  EXPECT_EQ(Route::live(), b);
  b->gameObject().SetActive(false);
  EXPECT_EQ(Route::live(), a);
  a->gameObject().SetActive(false);
  EXPECT_EQ(Route::live(), nullptr);
}

// The goal arrow's turn: clockwise on screen from straight up, seen from the viewing camera
// (the highest depth among the active ones).
TEST_F(RouteTest, ScreenBearingIsClockwiseFromTheViewingCamerasHeading) {
  GameObject* who = object("Driver", {0, 0, -50});
  show(who);
  GameObject* low = object("Low", {0, 2, 0});
  add<Camera>(low).depth = 1;
  show(low);
  GameObject* high = object("High", {0, 2, 0});
  add<Camera>(high).depth = 3;
  show(high);
  struct Case { float cameraYaw; Vector3 target; float bearing; };
  const Case cases[] = {
      {0, {0, 0, 40}, 0},      // ahead
      {0, {40, 0, 0}, 90},     // to the right
      {0, {0, 0, -40}, 180},   // behind
      {0, {-40, 0, 0}, 270},   // to the left
      {90, {40, 0, 0}, 0},     // the camera turned right: what was on the right is ahead
      {-45, {-40, 0, 40}, 0},
  };
  for (const Case& c : cases) {
    high->transform().setEulerAngles({10, c.cameraYaw, 0});  // looking a little down
    float b = RouteGuide::screenBearing(c.target, *who);
    float off = std::fabs(std::fmod(b - c.bearing + 540.0f, 360.0f) - 180.0f);
    EXPECT_LT(off, 0.05f) << "camera yaw " << c.cameraYaw << ": " << b;
  }
  // With the high camera gone, the low one (still facing +z) is the view.
  high->SetActive(false);
  EXPECT_NEAR(RouteGuide::screenBearing({40, 0, 0}, *who), 90.0f, 0.05f);
}

// The goal's arrow thins as the truck comes near, so that it never hides the truck driving
// through; once the stage is done the marker is gone.
TEST_F(RouteTest, AZonesArrowFadesAsTheTruckComesNearAndGoesOnceItsStageIsDone) {
  ground();
  Route* r = hairpin();
  GameObject* zone = object("Zone", {0, 0, 100});
  auto& marker = add<ZoneMarker>(zone);
  show(zone);
  GameObject* stageObject = object("Stage", {}, r->gameObjectPtr());
  auto& stage = add<ObjectiveStage>(stageObject);
  stage.target.reset(zone);
  show(stageObject);
  GameObject* depot = object("Depot", {20, 0, 0});
  show(depot);
  GameObject* next = object("Next", {}, r->gameObjectPtr());  // a later stage keeps the route going
  add<ObjectiveStage>(next).target.reset(depot);
  show(next);
  GameObject* hud = object("Hud", {});
  add<RouteGuide>(hud);
  show(hud);
  GameObject* g = object("Truck", {0, 0.4f, 0});
  add<Rigidbody>(g);
  box(g, {2.5f, 2.0f, 7.5f}).center = {0, 1.6f, 0};
  g->AddComponent<TruckController>();
  show(g);
  struct Case { float z; float fade; bool reached; };
  const Case cases[] = {{20, 1, false}, {75, 0.5f, false}, {88, 0.067f, false}, {99, 0, true}, {60, 1, true}};
  for (const Case& c : cases) {
    g->GetComponent<Rigidbody>()->teleport({0, 0.4f, c.z});
    steps(2);
    EXPECT_NEAR(marker.fade, c.fade, 0.02f) << c.z;
    EXPECT_EQ(marker.reached, c.reached) << c.z;
  }
}

// A truck on flat ground follows a route with a right and a left bend and stops at its end.
TEST_F(RouteTest, AutopilotDrivesTheBendsAndStopsAtTheEnd) {
  ground();
  GameObject* route = object("Route", {});
  auto& r = add<Route>(route);
  for (int i = 0; i <= 20; ++i) r.points.push_back({0, 0, i * 5.0f});               // 100 m north
  for (int i = 1; i <= 18; ++i) {                                                      // right bend, 40 m radius
    float a = Mathf::PI * i / 36;
    r.points.push_back({40 - 40 * std::cos(a), 0, 100 + 40 * std::sin(a)});
  }
  for (int i = 1; i <= 16; ++i) r.points.push_back({40 + i * 5.0f, 0, 140});          // 80 m east
  show(route);
  GameObject* g = object("Truck", {0, 0.4f, 0});
  add<Rigidbody>(g);
  box(g, {2.5f, 2.0f, 7.5f}).center = {0, 1.6f, 0};
  auto* truck = g->AddComponent<TruckController>();
  show(g);
  steps(100);
  Autopilot::engage(50);
  float worst = 0;
  steps(60 * 50, [&] { worst = std::max(worst, std::fabs(r.locate(g->transform().position()).offside)); });
  Vector3 end = r.points.back();
  EXPECT_LT(Vector3::Distance(g->transform().position(), {end.x, g->transform().position().y, end.z}), 4.0f);
  EXPECT_LT(std::fabs(truck->speedKmh()), 1.0f);
  EXPECT_LT(worst, 2.5f) << "the truck left its lane";
  Autopilot::disengage();
  EXPECT_FALSE(Autopilot::engaged());
  EXPECT_EQ(VehicleControls::input().throttle, 0.0f);
}

}  // namespace

// The route as data (where a position lies along it) and the autopilot that follows it.
#include <cmath>

#include "../physics/PhysicsFixture.h"
#include "platform/core/Light.h"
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

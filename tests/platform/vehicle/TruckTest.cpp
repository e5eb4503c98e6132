// The truck's figures, measured in game time on flat ground.
#include "../physics/PhysicsFixture.h"
#include "platform/core/Registry.h"
#include "platform/render/Marker.h"
#include "platform/route/Route.h"
#include "platform/vehicle/PlayerCamera.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/VehicleControls.h"

namespace {

// Drives a truck on flat ground in simulated time and checks its body, wheels, lamps and cameras.
// SetUp builds the truck and lets it settle; a test then sets the process-wide driver input,
// advances the game with steps or timeUntil, and reads the outcome from the body and the
// transform. Input stays in force until it is set again, so a phase that needs other input must
// set it first. kStep turns step counts into seconds: 150 steps are 3 s. The last test needs no
// truck and checks the control state alone.
constexpr float kStep = 0.02f;

class TruckTest : public PhysicsFixture {
 protected:
  // The truck object and two of its components, looked up once in SetUp. A test that makes a
  // second truck leaves these on the first.
  GameObject* truckObject = nullptr;
  TruckController* truck = nullptr;
  Rigidbody* rb = nullptr;

  GameObject* makeTruck(const std::string& name, Vector3 at) {
    GameObject* g = object(name, at);
    add<Rigidbody>(g);
    auto& cab = box(g, {2.5f, 2.0f, 7.5f});
    // The box is 2 m high, so centred at 1.6 it spans 0.6 to 2.6 m above the truck's origin and
    // leaves the space below to the wheels.
    cab.center = {0, 1.6f, 0};
    auto* t = g->AddComponent<TruckController>();
    show(g);
    return t->gameObjectPtr();
  }
  void SetUp() override {
    PhysicsFixture::SetUp();
    // The ground has to exist before the truck, which is dropped from 0.4 m and must come to rest
    // on it.
    ground();
    truckObject = makeTruck("Truck", {0, 0.4f, 0});
    truck = truckObject->GetComponent<TruckController>();
    rb = truckObject->GetComponent<Rigidbody>();
    steps(150);  // settle on the suspension
  }
  float speedMs() const { return rb->velocity().magnitude(); }
  // Steps until cond holds; returns the game time it took, or -1.
  static float timeUntil(const std::function<bool()>& cond, float limit) {
    for (float t = 0; t < limit; t += kStep) {
      // Tested before stepping, so a condition that already holds gives 0. Callers that assert a
      // result above 0 therefore also demand that it did not hold from the start.
      if (cond()) return t;
      steps(1);
    }
    return -1;
  }
  float maxSpeedOver(float seconds) {
    float worst = 0;
    steps(static_cast<int>(seconds / kStep), [&] { worst = std::max(worst, speedMs()); });
    // Samples once more after the last step, so the final speed counts wherever in a step the
    // callback runs.
    return std::max(worst, speedMs());
  }
};

TEST_F(TruckTest, StandsOnItsWheelsAtEightTonnes) {
  EXPECT_EQ(rb->mass, 8000.0f);
  EXPECT_EQ(truck->wheelsOnGround(), 4);
  EXPECT_GT(truckObject->transform().position().y, 0.0f);
  // Nothing in SetUp chooses a truck, so this one must have made itself active; the driving tests
  // depend on that to receive their input.
  EXPECT_EQ(VehicleControls::activeTruck(), truck);
}

TEST_F(TruckTest, ReachesFiftyFromRestInFiveToFifteenSeconds) {
  VehicleControls::setInput(1, 0, 0);
  float t = timeUntil([&] { return rb->speedKmh() >= 50; }, 30);
  // A truck that never reaches 50 km/h gives -1 and fails here, not at the upper limit.
  EXPECT_GE(t, 5.0f);
  EXPECT_LE(t, 15.0f);
  EXPECT_GT(truck->speedKmh(), 0.0f) << "forward is +z";
  EXPECT_GT(truckObject->transform().position().z, 20.0f);
}

TEST_F(TruckTest, StopsFromFiftyWithinFortyMetres) {
  VehicleControls::setInput(1, 0, 0);
  ASSERT_GT(timeUntil([&] { return rb->speedKmh() >= 50; }, 30), 0);
  // The braking distance counts from where 50 km/h was reached, not from the start of the run.
  Vector3 from = truckObject->transform().position();
  VehicleControls::setInput(0, 0, 1);
  ASSERT_GT(timeUntil([&] { return speedMs() < 0.05f; }, 30), 0);
  EXPECT_LT(Vector3::Distance(from, truckObject->transform().position()), 40.0f);
}

TEST_F(TruckTest, ParkedWithNoInputStaysStill) {
  Vector3 at = truckObject->transform().position();
  EXPECT_LT(maxSpeedOver(10), 0.01f);
  // Distance catches a slow creep that the speed limit lets through: 0.009 m/s passes above but
  // adds up to 0.09 m in ten seconds.
  EXPECT_LT(Vector3::Distance(at, truckObject->transform().position()), 0.01f);
}

TEST_F(TruckTest, HeldOnTheBrakeStaysStill) {
  VehicleControls::setInput(1, 0, 0);
  steps(200);
  VehicleControls::setInput(0, 0, 1);
  ASSERT_GT(timeUntil([&] { return speedMs() < 0.05f; }, 30), 0);
  // The wait above ends at 0.05 m/s, five times the limit checked below, so the truck gets 2 s
  // more to come fully to rest.
  steps(100);
  EXPECT_LT(maxSpeedOver(10), 0.01f);
}

TEST_F(TruckTest, DoesNotFallThroughTheGroundAt120) {
  // A road of one long static box, its top level with the plane, which then goes.
  GameObject* road = object("Road", {0, -0.5f, 900});
  // Centred at z 900, the box runs from -100 to 1900, far more than the 360 m or so covered in 10
  // s at 130 km/h.
  box(road, {20, 1, 2000});
  show(road);
  GameObject::Find("Ground")->SetActive(false);
  // Raised above 120 so that the truck's own top speed plays no part in the result.
  truck->topSpeedKmh = 130;
  rb->setVelocity({0, 0, 120 / 3.6f});
  VehicleControls::setInput(1, 0, 0);
  float lowest = 1e9f, slowest = 1e9f;
  steps(500, [&] {
    lowest = std::min(lowest, truckObject->transform().position().y);
    slowest = std::min(slowest, rb->speedKmh());
  });
  EXPECT_GT(lowest, -0.2f);
  // A wheel or the cab catching on the road would show as a loss of speed even if the truck never
  // sank.
  EXPECT_GE(slowest, 110.0f);
  EXPECT_EQ(truck->wheelsOnGround(), 4);
}

TEST_F(TruckTest, PositiveSteerTurnsToTheDriversRight) {
  // Facing +z, the driver's right is +x; yaw grows clockwise seen from above.
  struct Case { float steer; float side; };
  for (Case c : {Case{1, 1}, Case{-1, -1}, Case{0.3f, 1}, Case{-0.3f, -1}}) {
    SCOPED_TRACE(c.steer);
    // Position, rotation and both velocities all go back to the start, or the turn of one case
    // would carry over into the next.
    truckObject->transform().setPosition({0, 0.4f, 0});
    truckObject->transform().setRotation({});
    rb->setVelocity({});
    rb->setAngularVelocity({});
    steps(50);
    VehicleControls::setInput(1, c.steer, 0);
    steps(75);  // 1.5 s
    float yaw = truckObject->transform().eulerAngles().y;
    // Maps 0 to 360 onto -180 to 180: a left turn read as 350 becomes -10, and times a side of -1
    // gives 10, so the same limits serve both directions.
    float signedYaw = yaw > 180 ? yaw - 360 : yaw;
    EXPECT_GT(signedYaw * c.side, 3.0f);
    EXPECT_LT(signedYaw * c.side, 90.0f);
    EXPECT_GT(truckObject->transform().position().x * c.side, 0.2f);
    VehicleControls::setInput(0, 0, 1);
    steps(100);
  }
}

TEST_F(TruckTest, TopSpeedHolds) {
  VehicleControls::setInput(1, 0, 0);
  // A full minute, so the truck has stopped accelerating and the limits below test a held speed,
  // not a passing one.
  steps(3000);
  EXPECT_LE(rb->speedKmh(), truck->topSpeedKmh + 1);
  EXPECT_GE(rb->speedKmh(), truck->topSpeedKmh - 5);
}

TEST_F(TruckTest, RecoverSetsALyingTruckBackOnItsWheelsAtRestFacingItsWay) {
  // heading is the yaw expected after recovery; the roll or pitch in pose must go while the yaw
  // stays.
  struct Case { const char* name; Quaternion pose; float heading; };
  const Case cases[] = {
      {"on its side", Quaternion::Euler(0, 30, 90), 30},
      {"on its roof", Quaternion::Euler(0, 30, 180), 30},
      {"nose down", Quaternion::Euler(80, 30, 0), 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    truckObject->transform().setRotation(c.pose);
    rb->teleport({5, 2.5f, 5});
    // 1.2 s is short of the three seconds after which a lying truck is set back by itself, so it
    // is Recover that rights it here.
    steps(60);  // lands and lies there
    ASSERT_GT(truck->tilt(), 45.0f);
    Vector3 lay = truckObject->transform().position();
    truck->Recover();
    // No step runs between Recover and these checks, so the new pose must be in place when the
    // call returns.
    EXPECT_LT(truck->tilt(), 1.0f);
    EXPECT_NEAR(truckObject->transform().eulerAngles().y, c.heading, 3.0f);
    // With no Route in the scene there is no road to be moved to, so only height and tilt may
    // change.
    Vector3 now = truckObject->transform().position();
    EXPECT_LT(std::hypot(now.x - lay.x, now.z - lay.z), 0.01f) << "set down where it lay";
    steps(1);
    float fastest = maxSpeedOver(1);
    EXPECT_LT(fastest, 0.5f) << "at rest straight away";
    EXPECT_EQ(truck->wheelsOnGround(), 4);
  }
  // Frozen by the level (parked while the driver walks, or finishing): not moved.
  truckObject->transform().setRotation(Quaternion::Euler(0, 0, 90));
  // A kinematic body marks the truck as frozen, and Recover must then leave even a truck on its
  // side as it is.
  rb->setKinematic(true);
  truck->Recover();
  EXPECT_GT(truck->tilt(), 89.0f);
}

TEST_F(TruckTest, RecoverPutsTheTruckOnTheNearestPointOfTheRoadFacingAlongIt) {
  struct Case { const char* name; Vector3 from, to; float heading; };
  const Case cases[] = {
      {"road to +z", {10, 0, -50}, {10, 0, 50}, 0},
      {"road to -z", {10, 0, 50}, {10, 0, -50}, 180},
      {"road to +x", {-50, 0, 12}, {50, 0, 12}, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* road = object("Route", {0, 0, 0});
    add<Route>(road).points = {c.from, c.to};
    show(road);
    // A yaw of 70 matches none of the expected headings, so the right one can only come from the
    // road.
    truckObject->transform().setRotation(Quaternion::Euler(0, 70, 90));
    rb->teleport({4, 2, 5});
    steps(50);
    truck->Recover();
    Route::Place place = road->GetComponent<Route>()->locate(truckObject->transform().position());
    EXPECT_LT(std::fabs(place.offside), 0.01f) << "on the centre line";
    // The remainder compares angles across the wrap: 359.9 against 0 counts as -0.1, not 359.9.
    EXPECT_NEAR(std::remainder(truckObject->transform().eulerAngles().y - c.heading, 360.0f), 0, 0.5f);
    EXPECT_LT(truck->tilt(), 1.0f);
    steps(1);
    EXPECT_LT(maxSpeedOver(1), 0.5f);
    // The old road goes, with a step to clear it, before the next case adds its own; otherwise
    // Recover could choose between two.
    Object::Destroy(road);
    steps(1);
  }
}

// R is no shortcut: wherever the truck has got to across the fields, it is set back at the
// furthest point it reached on the road.
TEST_F(TruckTest, RecoverNeverPutsTheTruckAheadOfItsFurthestProgress) {
  GameObject* road = object("Route", {});
  auto& route = add<Route>(road);
  route.points = {{0, 0, 0}, {0, 0, 300}};
  show(road);
  for (float z : {20.0f, 60.0f}) {  // driven up the road (each step follows it)
    rb->teleport({0, 0.4f, z});
    steps(5);
  }
  EXPECT_NEAR(route.progress(), 60, 1.0f);
  // Nearest to the road at 250 m but 45 m off to its side; the steps that follow give the route a
  // chance to count this wrongly as progress.
  rb->teleport({45, 0.4f, 250});  // over the fields, beside a point far on
  steps(5);
  truck->Recover();
  Vector3 at = truckObject->transform().position();
  EXPECT_NEAR(route.locate(at).along, route.progress(), 0.05f);
  // The fixed limit is needed as well: had progress itself jumped to 250, the comparison above
  // would still pass.
  EXPECT_LT(route.locate(at).along, 61.0f);
  EXPECT_LT(std::fabs(route.locate(at).offside), 0.01f);
}

TEST_F(TruckTest, ATruckLyingOnItsSideForThreeSecondsIsSetBackByItself) {
  truckObject->transform().setRotation(Quaternion::Euler(0, 0, 90));
  rb->teleport({0, 2.5f, 0});
  // From about when it has fallen and come to rest on its side ...
  steps(25);
  // Compared with -1, not 0, because the truck may already lie still. The half second before it
  // matters: just after the teleport the truck is tilted and still slow, so the condition would
  // hold in mid-air.
  ASSERT_GT(timeUntil([&] { return truck->tilt() > 45.0f && speedMs() < 0.5f; }, 3), -1.0f);
  // 120 steps are 2.4 s and the 40 below make 3.2 s, so the two checks lie on either side of the
  // three-second mark.
  steps(120);  // 2.4 s
  EXPECT_GT(truck->tilt(), 45.0f) << "not before its time";
  steps(40);
  EXPECT_LT(truck->tilt(), 5.0f);
  EXPECT_EQ(truck->wheelsOnGround(), 4);
}

// The lamps follow: the brake lamps while it brakes, the reversing lamps once it backs up
// (the truck writes them on its object after each step; the renderer reads only those).
TEST_F(TruckTest, ReverseThrottleBrakesFirstThenBacksUpToTheReverseTopSpeed) {
  VehicleControls::setInput(1, 0, 0);
  ASSERT_GT(timeUntil([&] { return rb->speedKmh() >= 30; }, 30), 0);
  const LampSignals* lamps = truckObject->GetComponent<LampSignals>();
  ASSERT_NE(lamps, nullptr);
  // Full throttle must light neither lamp, which gives the later checks a dark start.
  EXPECT_FALSE(lamps->braking || lamps->reversing);
  VehicleControls::setInput(0, 0, 1);
  steps(2);
  EXPECT_TRUE(lamps->braking && !lamps->reversing);
  // Set after only two steps of braking, so the truck still rolls forward and the reverse throttle
  // has to stop it first.
  VehicleControls::setInput(-1, 0, 0);
  // The truck's speed is signed along its own forward direction, so below zero means it has begun
  // to back up.
  ASSERT_GT(timeUntil([&] { return truck->speedKmh() < 0; }, 20), 0);
  steps(2);
  EXPECT_TRUE(lamps->reversing && !lamps->braking);
  EXPECT_LT(Vector3::Dot(rb->velocity(), truckObject->transform().forward()), 0.0f);
  steps(1500);
  // Reverse speed is negative, so the limits look swapped: for a reverse top speed of 10 they
  // accept -11 up to just below -8.
  EXPECT_LT(truck->speedKmh(), -truck->reverseTopSpeedKmh + 2);
  EXPECT_GE(truck->speedKmh(), -truck->reverseTopSpeedKmh - 1);
}

TEST_F(TruckTest, FrozenTruckStaysPutThenFallsAndSettlesWhenReleased) {
  truckObject->transform().setPosition({0, 5, 0});
  rb->setKinematic(true);
  steps(500);  // 10 s of game time
  // Compared exactly, with no tolerance: a frozen truck must not drift at all.
  EXPECT_EQ(truckObject->transform().position(), (Vector3{0, 5, 0}));
  rb->setKinematic(false);
  // 0.4 s is enough to show that it falls again; the 6 s after that let it land and settle.
  steps(20);
  EXPECT_LT(truckObject->transform().position().y, 5.0f);
  steps(300);
  EXPECT_LT(truckObject->transform().position().y, 1.0f);
  EXPECT_EQ(truck->wheelsOnGround(), 4);
  EXPECT_LT(maxSpeedOver(2), 0.01f);
}

TEST_F(TruckTest, OnlyTheActiveTruckTakesTheInput) {
  // The truck shown last takes over the input, so the first one is now the idle truck.
  GameObject* other = makeTruck("Other", {10, 0.4f, 0});
  steps(100);
  ASSERT_EQ(VehicleControls::activeTruck(), other->GetComponent<TruckController>());
  VehicleControls::setInput(1, 0, 0);
  steps(200);
  EXPECT_GT(other->GetComponent<Rigidbody>()->speedKmh(), 10.0f);
  EXPECT_LT(speedMs(), 0.01f);
  other->SetActive(false);
  // Hiding the active truck hands control back to the one that is still there.
  EXPECT_EQ(VehicleControls::activeTruck(), truck);
}

TEST_F(TruckTest, WheelModelsSitAtTheWheelsAtSpeed) {
  GameObject* model = object("FrontLeft", {0, 0, 0}, truckObject);
  show(model);
  // The first entry stands for the front left wheel, hence the negative half track and the front
  // axle in the checks below.
  truck->wheelModels = {model->GetComponent<Transform>()};
  VehicleControls::setInput(1, 0, 0);
  ASSERT_GT(timeUntil([&] { return rb->speedKmh() >= 60; }, 30), 0);
  steps(1);
  // The hub: below the connection point by the loaded suspension length.
  Vector3 local = truckObject->transform().InverseTransformPoint(model->transform().position());
  EXPECT_NEAR(local.x, -truck->build().halfTrack, 0.05f);
  // At 60 km/h the truck covers about 0.33 m in a step, so a model placed from the previous step's
  // pose would miss this 0.05 m tolerance.
  EXPECT_NEAR(local.z, truck->build().frontAxle, 0.05f) << "no lag behind the chassis";
  EXPECT_LT(local.y, truck->build().wheelHeight);
  // The suspension can only be pressed shorter than its rest length, so the hub hangs no lower
  // than that.
  EXPECT_GT(local.y, truck->build().wheelHeight - truck->build().suspensionRestLength - 0.01f);
}

TEST_F(TruckTest, CameraFollowsBehindAndSwitchesToTheCab) {
  GameObject* camObj = object("DriveCam", {0, 0, 0});
  auto* cam = camObj->AddComponent<PlayerCamera>();
  show(camObj);
  EXPECT_EQ(PlayerCamera::active(), cam);
  Vector3 t = truckObject->transform().position();
  Vector3 c = camObj->transform().position();
  // No step has run since the camera was shown, so it must take its place at once, not glide there
  // from the origin.
  EXPECT_NEAR(c.z, t.z - cam->distance, 0.01f);
  EXPECT_NEAR(c.y, t.y + cam->height, 0.01f);
  cam->SwitchMode();
  EXPECT_EQ(cam->mode, CameraMode::FirstPerson);
  // Changing mode moves the camera at once too, again without a step.
  EXPECT_LT(Vector3::Distance(camObj->transform().position(), truckObject->transform().TransformPoint(cam->cabOffset)),
            0.01f);
  cam->SwitchMode();
  EXPECT_EQ(cam->mode, CameraMode::ThirdPerson);
  camObj->SetActive(false);
  EXPECT_EQ(PlayerCamera::active(), nullptr);
}

// A new mass reaches the live body the same way from code (setMass) and from a scenario
// (the registry): the body weighs it and, on the same engine, takes longer to reach 30 km/h.
// A refused registry value changes nothing.
TEST_F(TruckTest, ANewMassReachesTheLiveBodyFromCodeAndFromTheRegistry) {
  VehicleControls::setInput(1, 0, 0);
  float light = timeUntil([&] { return rb->speedKmh() >= 30; }, 30);
  ASSERT_GT(light, 0.0f);
  // The registry finds the field by name, and its set returns an error text that is empty on
  // success.
  const FieldInfo* mass = Registry::get().find("TruckController")->findField("mass");
  ASSERT_NE(mass, nullptr);
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"setMass", [&] { truck->setMass(16000); }},
      {"registry", [&] { ASSERT_EQ(mass->set(truck, Value{16000.0}), ""); }},
  };
  for (const auto& [way, setHeavy] : ways) {
    SCOPED_TRACE(way);
    // Back to the light mass first, or the second way would start at 16000 and pass without doing
    // anything.
    truck->setMass(8000);
    VehicleControls::setInput(0, 1, 0);
    steps(1);
    rb->stop();
    steps(100);
    setHeavy();
    // One step lets the new mass reach the body before it is read.
    steps(1);
    EXPECT_EQ(rb->mass, 16000.0f);
    EXPECT_EQ(truck->build().mass, 16000.0f);
    VehicleControls::setInput(1, 0, 0);
    float heavy = timeUntil([&] { return rb->speedKmh() >= 30; }, 30);
    // Twice the mass on the same engine should need roughly twice the time; asking for 1.3 times
    // leaves room for other effects.
    EXPECT_GT(heavy, light * 1.3f) << "the body is as light as before";
  }
  // A text is no mass: set must answer with an error, and the body must still weigh 16000
  // afterwards.
  EXPECT_NE(mass->set(truck, Value{std::string("heavy")}), "");
  steps(50);
  EXPECT_EQ(rb->mass, 16000.0f);
  EXPECT_EQ(truck->wheelsOnGround(), 4);
}

TEST_F(TruckTest, ChaseCameraPullsBackWithSpeedLooksAheadAndSwingsRoundSmoothly) {
  GameObject* camObj = object("DriveCam", {0, 0, 0});
  auto* cam = camObj->AddComponent<PlayerCamera>();
  show(camObj);
  // Plain differences in z and y, which mean behind and above only while the truck faces +z; after
  // the turn below the test uses the full offset.
  auto behind = [&] { return truckObject->transform().position().z - camObj->transform().position().z; };
  auto above = [&] { return camObj->transform().position().y - truckObject->transform().position().y; };
  EXPECT_NEAR(behind(), cam->distance, 0.01f);
  // At speed: further back, higher, and aiming ahead of the truck.
  truck->topSpeedKmh = 130;
  // Starts at 100 km/h to save the run-up; the 3 s that follow are for the camera to ease out to
  // its place at speed.
  rb->setVelocity({0, 0, 100 / 3.6f});
  VehicleControls::setInput(1, 0, 0);
  steps(150);
  EXPECT_GT(behind(), cam->distance + cam->pullBack * 0.8f);
  EXPECT_GT(above(), cam->height + cam->rise * 0.7f);
  Vector3 view = camObj->transform().forward();
  Vector3 toTruck = (truckObject->transform().position() + Vector3::up() * cam->lookHeight -
                     camObj->transform().position()).normalized();
  // The view is compared with the straight line to the truck: it must point nearly as far forward,
  // yet higher, which means aiming beyond it.
  EXPECT_GT(view.z, toTruck.z * 0.99f);
  EXPECT_GT(view.y, toTruck.y) << "looks past the truck, along the road";
  // The truck turned round at once: the camera follows it round over a second or two.
  VehicleControls::setInput(0, 0, 1);
  steps(300);
  truckObject->transform().setRotation(Quaternion::Euler(0, 90, 0));
  steps(1);
  Vector3 fromTruck = camObj->transform().position() - truckObject->transform().position();
  // One step after the turn the camera must still be near its old place on the -z side.
  EXPECT_LT(fromTruck.z, -cam->distance * 0.8f) << "not snapped round";
  steps(150);
  fromTruck = camObj->transform().position() - truckObject->transform().position();
  // Turned to 90 degrees the truck faces +x, so behind it is now -x.
  EXPECT_LT(fromTruck.x, -cam->distance * 0.9f) << "behind the truck's new heading";
}

// A walker's camera: a step to the side (the figure turned across the view) or towards it
// leaves the view where it is; heading away at an angle brings it round behind.
TEST_F(TruckTest, AWalkersCameraStaysPutForASideStepAndFollowsAWalkAway) {
  GameObject* camObj = object("WalkCam", {0, 0, 0});
  auto* cam = camObj->AddComponent<PlayerCamera>();
  cam->swingSideways = false;
  show(camObj);
  auto from = [&] { return camObj->transform().position() - truckObject->transform().position(); };
  // Across the view to either side, then straight towards the camera: after 4 s in each pose it
  // must still stand on the -z side.
  for (float yaw : {90.0f, -90.0f, 180.0f}) {
    truckObject->transform().setRotation(Quaternion::Euler(0, yaw, 0));
    steps(200);
    EXPECT_LT(from().z, -cam->distance * 0.95f) << "turned to " << yaw << ": the view stays behind";
    EXPECT_NEAR(from().x, 0, 0.5f) << yaw;
  }
  truckObject->transform().setRotation(Quaternion::Euler(0, 45, 0));
  steps(400);
  // Fully behind a 45 degree heading, the camera would be about 0.71 of its distance towards -x,
  // so 0.6 asks for most of the swing.
  EXPECT_LT(from().x, -cam->distance * 0.6f) << "heading away at 45 degrees brings it round";
}

TEST_F(TruckTest, ChaseCameraComesInRatherThanEndBehindAWall) {
  GameObject* wall = object("Wall", {0, 3, -6});
  box(wall, {20, 6, 0.5f});
  show(wall);
  GameObject* camObj = object("DriveCam", {0, 0, 0});
  auto* cam = camObj->AddComponent<PlayerCamera>();
  show(camObj);
  steps(5);
  float z = camObj->transform().position().z;
  // The wall is 0.5 m thick and centred at -6, so its face towards the truck is at -5.75.
  EXPECT_GT(z, -6 + 0.25f) << "on the truck's side of the wall";
  EXPECT_LT(z, truckObject->transform().position().z) << "still behind the truck";
  wall->SetActive(false);
  // The way back out is gradual, so the camera gets 4 s to regain its full distance.
  steps(200);
  EXPECT_NEAR(truckObject->transform().position().z - camObj->transform().position().z, cam->distance, 0.05f)
      << "back out once the way is clear";
}

TEST(VehicleControlsTest, ControlTypeAndInputAreProcessWideAndReset) {
  Log::get().setEcho(false);
  VehicleControls::setControlType(ControlType::Gyro);
  VehicleControls::setInput(3, -2, 0.5f);
  EXPECT_EQ(VehicleControls::controlType(), ControlType::Gyro);
  // Out-of-range input is clamped, not refused: 3 becomes 1 and a steer of -2 becomes -1.
  EXPECT_EQ(VehicleControls::input().throttle, 1.0f);
  EXPECT_EQ(VehicleControls::input().steer, -1.0f);
  VehicleControls::setInput(std::numeric_limits<float>::quiet_NaN(), 0, 0);
  // The earlier value stays in force: the throttle is still 1, not reset to 0.
  EXPECT_EQ(VehicleControls::input().throttle, 1.0f) << "a non-finite input is refused";
  ProcessState::resetAll();
  EXPECT_EQ(VehicleControls::controlType(), ControlType::TouchButtons);
  EXPECT_EQ(VehicleControls::input().throttle, 0.0f);
}

}  // namespace

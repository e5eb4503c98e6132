// Trigger contacts: once per pair of objects, on both objects, for every kind of mover.
#include "PhysicsFixture.h"
#include "platform/vehicle/WalkingController.h"

namespace {

enum class Mover { KinematicScripted, DynamicSliding, ThreePartBody, Walker };
enum class Zone { Box, Sphere, Capsule };

// One crossing to test: the zone's shape, and how the mover gets through it. The name becomes part
// of the test's name.
struct TriggerCase {
  const char* name;
  Zone zone;
  Mover mover;
};

class TriggerTable : public PhysicsFixture, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTable, EntersOnceAndExitsOnceOnBothObjects) {
  const TriggerCase& tc = GetParam();
  ground();
  GameObject* zone = object("Zone", {0, 1, 0});
  add<TriggerLog>(zone);
  switch (tc.zone) {
    case Zone::Box: box(zone, {2, 2, 2}, true); break;
    case Zone::Sphere: {
      auto& s = add<SphereCollider>(zone);
      s.radius = 1.2f;
      s.isTrigger = true;
      break;
    }
    case Zone::Capsule: {
      auto& c = add<CapsuleCollider>(zone);
      c.radius = 1;
      c.height = 3;
      c.isTrigger = true;
      break;
    }
  }
  show(zone);

  GameObject* mover = object("Mover", {-6, 1, 0});
  add<TriggerLog>(mover);
  auto& rb = add<Rigidbody>(mover);
  // Only the walker needs the ground under it; the others cross at a constant height with gravity
  // off.
  rb.useGravity = tc.mover == Mover::Walker;
  std::function<void()> each;
  switch (tc.mover) {
    case Mover::KinematicScripted:
      box(mover, {1, 1, 1});
      rb.setKinematic(true);
      // 0.1 a frame for 150 frames is 15, taking the mover from x -6 to 9.
      each = [mover] { mover->transform().Translate({0.1f, 0, 0}); };
      break;
    case Mover::DynamicSliding:
      add<SphereCollider>(mover).radius = 0.5f;
      break;
    case Mover::ThreePartBody:
      box(mover, {1, 1, 1});
      // With the root's own box this makes three boxes at z -0.6, 0 and 0.6, and all of them pass
      // through the capsule. Several overlaps with one body must still count as a single entry and
      // a single exit.
      for (float dz : {-0.6f, 0.6f}) {
        GameObject* part = object("Part", {0, 0, dz}, mover);
        box(part, {1, 1, 1});
        show(part);
      }
      break;
    case Mover::Walker: {
      auto& cap = add<CapsuleCollider>(mover);
      cap.radius = 0.35f;
      cap.height = 1.8f;
      cap.friction = 0;
      add<WalkingController>(mover);
      // Half the height of 1.8 is 0.9, so a centre at 0.95 starts the capsule 0.05 above the
      // ground instead of at the common height of 1.
      mover->transform().setLocalPosition({-6, 0.95f, 0});
      WalkingController::setInput({1, 0});
      break;
    }
  }
  show(mover);
  // Given after show(), when the body is live. Without drag, 5 per second over 3 s covers 15, the
  // same distance as the scripted mover.
  if (tc.mover == Mover::DynamicSliding || tc.mover == Mover::ThreePartBody) rb.setVelocity({5, 0, 0});

  steps(150, each);
  EXPECT_GT(mover->transform().position().x, 4.0f) << "the mover must have crossed the zone";
  int enters = 0, exits = 0;
  for (auto& e : journal()) {
    // Matches the receiver only, because the other name is that of the collider's object, which
    // can be "Part" for the three-part body.
    enters += e.rfind("Zone.Enter(", 0) == 0;
    exits += e.rfind("Zone.Exit(", 0) == 0;
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(count("Mover.Enter(Zone)"), 1);
  EXPECT_EQ(count("Mover.Exit(Zone)"), 1);
  // Four entries in total rule out extra callbacks under any other name.
  ASSERT_EQ(journal().size(), 4u);
  EXPECT_EQ(journal()[0].find("Zone.Enter("), 0u) << "the trigger's object hears first";
}

// The last argument turns each case's name into a test suffix, which GoogleTest requires to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Combinations, TriggerTable,
                         ::testing::Values(TriggerCase{"BoxKinematic", Zone::Box, Mover::KinematicScripted},
                                           TriggerCase{"SphereDynamic", Zone::Sphere, Mover::DynamicSliding},
                                           TriggerCase{"CapsuleThreeParts", Zone::Capsule, Mover::ThreePartBody},
                                           TriggerCase{"BoxWalker", Zone::Box, Mover::Walker},
                                           TriggerCase{"SphereKinematic", Zone::Sphere, Mover::KinematicScripted}),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds a zone spanning x -1 to 1 and a weightless body at x 10, well clear of it. Both stay
// hidden, so each test can change them first and choose the order in which they appear.
class TriggerTest : public PhysicsFixture {
 protected:
  GameObject* zone = nullptr;
  GameObject* body = nullptr;
  void SetUp() override {
    PhysicsFixture::SetUp();
    zone = object("Zone", {0, 1, 0});
    add<TriggerLog>(zone);
    box(zone, {2, 2, 2}, true);
    body = object("Body", {10, 1, 0});
    add<TriggerLog>(body);
    box(body, {1, 1, 1});
    add<Rigidbody>(body).useGravity = false;
  }
};

TEST_F(TriggerTest, TeleportIntoZoneReportsAtTheNextStep) {
  show(zone);
  show(body);
  steps(2);
  body->transform().setPosition({0, 1, 0});
  EXPECT_TRUE(journal().empty()) << "nothing before a step";
  steps(1);
  EXPECT_EQ(journal(), (std::vector<std::string>{"Zone.Enter(Body)", "Body.Enter(Zone)"}));
}

TEST_F(TriggerTest, FrozenBodyMovedIntoZoneTouchesIt) {
  show(zone);
  show(body);
  body->GetComponent<Rigidbody>()->setKinematic(true);
  steps(2);
  // At x 0.5 the body spans 0 to 1, inside the zone. It gets there by a transform change alone,
  // with no velocity, and must still be noticed.
  body->transform().setPosition({0.5f, 1, 0});
  steps(1);
  EXPECT_EQ(count("Zone.Enter(Body)"), 1);
  EXPECT_EQ(count("Body.Enter(Zone)"), 1);
}

TEST_F(TriggerTest, HiddenTriggerReportsNothingAndEntersWhenShownAroundABody) {
  show(zone);
  show(body);
  zone->SetActive(false);
  body->transform().setPosition({0, 1, 0});
  steps(200);  // the body rests (and sleeps) where the hidden zone is
  EXPECT_TRUE(journal().empty());
  // Nothing moves at this moment, so the overlap has to be found even though the body is at rest.
  zone->SetActive(true);
  steps(1);
  EXPECT_EQ(count("Zone.Enter(Body)"), 1);
  zone->SetActive(false);
  steps(5);
  EXPECT_EQ(count("Zone.Exit(Body)"), 0) << "hiding leaves without an exit";
}

TEST_F(TriggerTest, HiddenBodyLeavesWithoutExitAndEntersAgainWhenShown) {
  show(zone);
  body->transform().setPosition({0, 1, 0});
  show(body);
  steps(1);
  // The journal is not cleared later, so the totals of 2 at the end include this first entry.
  ASSERT_EQ(count("Body.Enter(Zone)"), 1);
  body->SetActive(false);
  steps(5);
  EXPECT_EQ(count("Body.Exit(Zone)"), 0);
  EXPECT_EQ(count("Zone.Exit(Body)"), 0);
  body->SetActive(true);
  steps(1);
  EXPECT_EQ(count("Body.Enter(Zone)"), 2);
  EXPECT_EQ(count("Zone.Enter(Body)"), 2);
}

TEST_F(TriggerTest, TwoStaticCollidersNeverReport) {
  show(zone);
  // The wall spans x 0 to 1 and so overlaps the zone, but neither has a Rigidbody. The fixture's
  // body is never shown here.
  GameObject* wall = object("Wall", {0.5f, 1, 0});
  add<TriggerLog>(wall);
  box(wall, {1, 1, 1});
  show(wall);
  steps(5);
  EXPECT_TRUE(journal().empty());
}

// A callback that hides the other object must not crash or report it again.
class HideOnEnter : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override { other.gameObject().SetActive(false); }
};

TEST_F(TriggerTest, CallbackMayHideTheOtherObject) {
  // The zone hears first, so the body is already hidden when its own turn comes and that call must
  // be dropped. The TriggerLog added in SetUp still records the zone's side.
  add<HideOnEnter>(zone);
  show(zone);
  body->transform().setPosition({0, 1, 0});
  show(body);
  steps(3);
  EXPECT_FALSE(body->activeInHierarchy());
  EXPECT_EQ(count("Zone.Enter(Body)"), 1);
  EXPECT_EQ(count("Body.Enter(Zone)"), 0) << "a hidden object hears nothing more";
}

TEST_F(TriggerTest, TriggerRidingABodyMeetsOtherBodiesButNotStaticSolids) {
  // The body carries a sensor in front of it; a crate (a body) and a wall (static) lie ahead.
  GameObject* sensor = object("Sensor", {0, 0, 0}, body);
  add<TriggerLog>(sensor);
  // The sensor belongs to its parent's Rigidbody and overlaps the parent's own box completely,
  // which is what gives the last check its meaning.
  box(sensor, {1, 1, 1}, true);
  show(sensor);
  auto* rb = body->GetComponent<Rigidbody>();
  // Kinematic, so that being placed right on top of the solid crate does not push it away.
  rb->setKinematic(true);
  show(body);
  GameObject* crate = object("Crate", {5, 1, 0});
  add<TriggerLog>(crate);
  box(crate, {1, 1, 1});
  add<Rigidbody>(crate).useGravity = false;
  show(crate);
  GameObject* wall = object("Wall", {-5, 1, 0});
  add<TriggerLog>(wall);
  box(wall, {1, 1, 1});
  show(wall);
  body->transform().setPosition({5, 1, 0});
  steps(2);
  EXPECT_EQ(count("Sensor.Enter(Crate)"), 1);
  EXPECT_EQ(count("Crate.Enter(Sensor)"), 1);
  // One jump checks two rules: leaving the crate gives an exit, and landing on the static wall
  // gives no entry.
  body->transform().setPosition({-5, 1, 0});
  steps(2);
  EXPECT_EQ(count("Sensor.Exit(Crate)"), 1);
  EXPECT_EQ(count("Sensor.Enter(Wall)"), 0);
  EXPECT_EQ(count("Body.Enter(Sensor)"), 0) << "a body never touches its own trigger";
}

// A finish zone freezes what enters it, as the mission triggers do.
class FreezeOnEnter : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override {
    // A collider without a body has no Rigidbody to freeze, hence the null check.
    if (Rigidbody* rb = other.attachedRigidbody()) rb->setKinematic(true);
  }
};

TEST_F(TriggerTest, BodyFrozenInsideTheZoneStaysInsideAndIsReleasedWithoutANewEntry) {
  add<FreezeOnEnter>(zone);
  show(zone);
  auto* rb = body->GetComponent<Rigidbody>();
  rb->useGravity = true;
  // The body's lower face starts at 3.5 and the zone's top is at 2, so it falls in and is frozen
  // from within the Enter callback. That change of state must not end the overlap or start a new
  // one.
  body->transform().setPosition({0, 4, 0});
  show(body);
  steps(100);
  EXPECT_TRUE(rb->isKinematic());
  EXPECT_EQ(count("Zone.Enter(Body)"), 1);
  Vector3 frozenAt = body->transform().position();
  steps(100);
  EXPECT_EQ(body->transform().position(), frozenAt);
  EXPECT_EQ(count("Zone.Exit(Body)"), 0);
  rb->setKinematic(false);
  // There is no ground in this test, so with gravity left on the released body would drop out of
  // the zone and cause a real exit.
  rb->useGravity = false;
  rb->applySettings();
  steps(20);
  EXPECT_EQ(count("Zone.Enter(Body)"), 1) << "still the same overlap";
  EXPECT_EQ(count("Zone.Exit(Body)"), 0);
}

TEST_F(TriggerTest, ColliderMovedUnderABodyRidesWithIt) {
  show(zone);
  show(body);
  GameObject* crate = object("Crate", {20, 1, 0});
  box(crate, {0.5f, 0.5f, 0.5f});
  show(crate);
  // The crate was shown as a static collider of its own; the new parent makes it part of the
  // moving body.
  crate->setParent(body);
  crate->transform().setLocalPosition({0, 0, 0});
  // At -5 per second, 100 steps (2 s) bring the body from x 10 to about 0, the middle of the zone,
  // so it enters but does not leave.
  body->GetComponent<Rigidbody>()->setVelocity({-5, 0, 0});
  steps(100);
  EXPECT_NEAR(crate->transform().position().x, body->transform().position().x, 0.01f);
  EXPECT_EQ(count("Zone.Enter(Body)"), 1) << "the body and its new part enter once";
}

}  // namespace

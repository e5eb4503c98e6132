// Bodies: gravity, kinematic freeze and release, script moves, refused bad input, time.
#include "PhysicsFixture.h"

namespace {

class RigidbodyTest : public PhysicsFixture {
 protected:
  // A unit cube positioned by its centre, so at rest its height is that of the surface below plus
  // 0.5.
  GameObject* crate(Vector3 at) {
    GameObject* g = object("Crate", at);
    box(g, {1, 1, 1});
    add<Rigidbody>(g).mass = 50;
    show(g);
    return g;
  }
};

TEST_F(RigidbodyTest, FallsAndRestsOnTheGround) {
  ground();
  GameObject* g = crate({0, 5, 0});
  // 200 steps are 4 s of game time, enough to drop 4.5 and settle.
  steps(200);
  EXPECT_NEAR(g->transform().position().y, 0.5f, 0.05f);
  EXPECT_LT(g->GetComponent<Rigidbody>()->velocity().magnitude(), 0.01f);
}

TEST_F(RigidbodyTest, LandsOnAStaticBox) {
  GameObject* table = object("Table", {0, 1, 0});
  box(table, {4, 2, 4});
  show(table);
  GameObject* g = crate({0.5f, 6, 0});
  steps(200);
  // The table is centred at 1 and 2 high, so its top is at 2 and the crate's centre rests at 2.5.
  EXPECT_NEAR(g->transform().position().y, 2.5f, 0.05f);
}

TEST_F(RigidbodyTest, RestingBodyFallsWhenTheFloorIsMovedAway) {
  GameObject* floor = object("Floor", {0, -0.5f, 0});
  box(floor, {10, 1, 10});
  show(floor);
  GameObject* g = crate({0, 0.5f, 0});
  steps(300);  // at rest long enough to sleep
  // The floor has no Rigidbody, so a plain transform change has to reach the physics world and
  // wake the sleeping crate. The new top is -20.5 + 0.5 = -20, which puts the crate at -19.5.
  floor->transform().setPosition({0, -20.5f, 0});
  steps(150);
  EXPECT_NEAR(g->transform().position().y, -19.5f, 0.1f);
  steps(300);
  floor->SetActive(false);
  steps(50);
  EXPECT_LT(g->transform().position().y, -20.0f) << "a hidden floor holds nothing up";
}

TEST_F(RigidbodyTest, BadSettingsInAFileAreReportedNamingTheObject) {
  GameObject* g = object("Odd", {0, 0, 0});
  auto& rb = add<Rigidbody>(g);
  rb.mass = -3;
  // Called directly once the bad value is set, because the check has to see the field as it is
  // now.
  rb.onCreated();
  EXPECT_TRUE(logged("Rigidbody on '/Odd': mass must be above 0"));
  auto& b = box(g, {1, 0, 1});
  b.onCreated();
  EXPECT_TRUE(logged("BoxCollider on '/Odd': size must be above 0 on every axis"));
  // The bad settings are reported but do not keep the object from being shown, and stepping it
  // must still give finite positions.
  show(g);
  steps(5);
  EXPECT_TRUE(g->transform().position().isFinite());
}

TEST_F(RigidbodyTest, KinematicStaysExactlyThenFallsWhenReleased) {
  ground();
  GameObject* g = crate({0, 5, 0});
  auto* rb = g->GetComponent<Rigidbody>();
  rb->setKinematic(true);
  steps(500);  // 10 s
  // An exact comparison, since a kinematic body must not drift by even a rounding error.
  EXPECT_EQ(g->transform().position(), (Vector3{0, 5, 0}));
  EXPECT_EQ(rb->speedKmh(), 0.0f);
  rb->setKinematic(false);
  steps(10);
  EXPECT_LT(g->transform().position().y, 5.0f);
  steps(200);
  EXPECT_NEAR(g->transform().position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, ScriptMoveTakesEffectAtOnceAndKeepsVelocity) {
  GameObject* g = crate({0, 0, 0});
  auto* rb = g->GetComponent<Rigidbody>();
  rb->useGravity = false;
  // useGravity is a plain field, so a change made after show() needs applySettings() to reach the
  // live body.
  rb->applySettings();
  rb->setVelocity({1, 0, 0});
  g->transform().setPosition({100, 0, 0});
  steps(50);
  // 50 steps at 1 per second add 1 to the 100 set by the script, which shows that setPosition kept
  // the velocity.
  EXPECT_NEAR(g->transform().position().x, 101.0f, 0.02f);
  // Unlike setPosition, teleport also clears the velocity, so with gravity off the ten steps that
  // follow leave the body exactly at the origin.
  rb->teleport({0, 0, 0});
  EXPECT_EQ(rb->velocity(), Vector3{});
  steps(10);
  EXPECT_EQ(g->transform().position(), Vector3{});
}

TEST_F(RigidbodyTest, NonFiniteVelocityIsRefusedNamingTheObject) {
  ground();
  GameObject* g = crate({0, 0.5f, 0});
  auto* rb = g->GetComponent<Rigidbody>();
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (Vector3 bad : {Vector3{nan, 0, 0}, Vector3{0, inf, 0}}) {
    // Cleared on each pass, or the messages from the first bad vector would satisfy the checks for
    // the second.
    Log::get().clear();
    rb->setVelocity(bad);
    EXPECT_TRUE(logged("Refused a non-finite velocity for 'Crate'"));
    rb->setAngularVelocity(bad);
    EXPECT_TRUE(logged("Refused a non-finite angular velocity for 'Crate'"));
  }
  // A NaN written to the transform must not stay in the body: after the steps the crate has a
  // finite position at its resting height.
  g->transform().setPosition({nan, 0, 0});
  steps(20);
  Vector3 p = g->transform().position();
  EXPECT_TRUE(p.isFinite());
  EXPECT_NEAR(p.y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, StepsFollowScaledTime) {
  crate({0, 5, 0});
  PhysicsWorld* w = PhysicsWorld::current();
  ASSERT_NE(w, nullptr);
  long before = w->stepCount();
  Time::setTimeScale(0);
  for (int i = 0; i < 120; ++i) Engine::get().runFrame(1.0 / 60);
  EXPECT_EQ(w->stepCount(), before);
  Time::setTimeScale(0.002f);
  for (int i = 0; i < 1200; ++i) Engine::get().runFrame(1.0 / 60);
  // 1200 frames of 1/60 s are 20 s, which at scale 0.002 is 0.04 s of game time, or two steps of
  // 0.02 s. The tolerance of 1 allows for rounding at a step boundary.
  EXPECT_NEAR(w->stepCount() - before, 2, 1);
}

TEST_F(RigidbodyTest, ChildColliderMakesPartOfTheBodyAndFreshEngineDropsTheWorld) {
  ground();
  GameObject* g = object("Cart", {0, 3, 0});
  add<Rigidbody>(g);
  GameObject* wheel = object("Wheel", {0, -1, 0}, g);
  add<SphereCollider>(wheel).radius = 0.5f;
  show(wheel);
  show(g);
  steps(200);
  // The cart has no collider of its own. The wheel's centre is 1 below it and its radius is 0.5,
  // so the cart rests at 1.5.
  EXPECT_NEAR(g->transform().position().y, 1.5f, 0.05f) << "the child sphere holds the body up";
  // Neither the ground plane nor the child wheel counts as a body.
  EXPECT_EQ(PhysicsWorld::current()->liveBodyCount(), 1);
  Engine::reset();
  EXPECT_EQ(PhysicsWorld::current(), nullptr);
}

}  // namespace

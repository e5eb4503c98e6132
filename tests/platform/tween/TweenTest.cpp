// Tweens: the curve shapes the path, the end lands exactly, scaled time drives them, the
// callback runs once, and a destroyed target drops its tween.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/tween/Tween.h"
#include "support/ProcessFixture.h"

namespace {

// Each tween test creates a GameObject, starts a move with Tween::moveTo, runs whole engine frames
// and then reads the transform, a completion counter or Tween::runningCount(). A frame lasts 0.1 s
// unless told otherwise, so n frames pass n tenths of a second. The running tweens outlive a
// single call and belong to the process, which is why tests check the count as well as the
// callback. Callbacks capture the test's locals by reference, so they must not run after the test
// body returns.
class TweenTest : public ProcessFixture {
 protected:
  static void frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) Engine::get().runFrame(dt);
  }
};

TEST_F(TweenTest, CurvesStartAtZeroAndEndAtOne) {
  for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutCubic, Ease::OutBack, Ease::OutBounce,
                 Ease::InElastic, Ease::InOutExpo}) {
    EXPECT_NEAR(Tween::evaluate(e, 0), 0, 1e-3) << static_cast<int>(e);
    EXPECT_NEAR(Tween::evaluate(e, 1), 1, 1e-3) << static_cast<int>(e);
  }
  EXPECT_NEAR(Tween::evaluate(Ease::Linear, 0.25f), 0.25f, 1e-6);
  // Squaring 0.5 gives 0.25; the Out form mirrors it, 1 - (1 - 0.5)^2 = 0.75, so swapping the two
  // curves fails here.
  EXPECT_NEAR(Tween::evaluate(Ease::InQuad, 0.5f), 0.25f, 1e-6);
  EXPECT_NEAR(Tween::evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
}

TEST_F(TweenTest, MovesOnScaledTimeAndCompletesExactlyOnce) {
  GameObject* go = GameObject::Create("Coin");
  go->transform().setPosition({0, 0, 0});
  int completed = 0;
  Tween::moveTo(go->transform(), {10, 0, 0}, 1.0f, Ease::Linear, [&] { ++completed; });
  frames(5);  // 0.5 s
  EXPECT_NEAR(go->transform().position().x, 5, 1e-3);
  Time::setTimeScale(0);
  frames(5);  // no scaled time passes
  EXPECT_NEAR(go->transform().position().x, 5, 1e-3);
  Time::setTimeScale(1);
  // Five frames before the pause and four after make 0.9 s of the 1 s move, so the callback must
  // still wait; the next frame completes it.
  frames(4);
  EXPECT_EQ(completed, 0);
  frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(go->transform().position(), (Vector3{10, 0, 0}));
  frames(3);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Tween::runningCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetAndKilledTweenRunNoCallback) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  int completed = 0;
  Tween::moveTo(a->transform(), {1, 0, 0}, 0.2f, Ease::OutQuad, [&] { ++completed; });
  Tween::Id kb = Tween::moveTo(b->transform(), {1, 0, 0}, 0.2f, Ease::OutQuad, [&] { ++completed; });
  Object::Destroy(a);
  Tween::kill(kb);
  // Half a second is longer than both 0.2 s moves, so either callback would have run by now if its
  // tween had survived.
  frames(5);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(Tween::runningCount(), 0);
}

TEST_F(TweenTest, CallbackMayStartTheNextTween) {
  GameObject* go = GameObject::Create("Coin");
  int legs = 0;
  // The lambda needs a named std::function so that it can pass itself on. Its runs raise legs to
  // 1, 2 and 3; the first two start another move and the third stops the chain.
  std::function<void()> again = [&] {
    if (++legs < 3) Tween::moveTo(go->transform(), {float(legs), 0, 0}, 0.1f, Ease::Linear, again);
  };
  Tween::moveTo(go->transform(), {0, 1, 0}, 0.1f, Ease::Linear, again);
  frames(10);
  EXPECT_EQ(legs, 3);
}

TEST_F(TweenTest, AFreshEngineStartsWithoutTheOldTweens) {
  GameObject* go = GameObject::Create("Coin");
  Tween::moveTo(go->transform(), {1, 0, 0}, 5.0f, Ease::Linear);
  // The move has 5 s to go and no frame has run, so only the reset can bring the count to zero.
  Engine::reset();
  EXPECT_EQ(Tween::runningCount(), 0);
  GameObject* fresh = GameObject::Create("Fresh");
  bool done = false;
  Tween::moveTo(fresh->transform(), {2, 0, 0}, 0.1f, Ease::Linear, [&] { done = true; });
  frames(2);
  EXPECT_TRUE(done);
}

}  // namespace

// The coin counter: pool made once, alternating start points, landing point fixed at
// creation, only idle coins fly, the count grows per landed coin.
#include <gtest/gtest.h>

#include "CoinsCanvas/CoinsManager.h"
#include "platform/store/PlayerPrefs.h"
#include "support/ProcessFixture.h"

namespace {

// The fixture builds a coin counter by hand in an empty scene and steps the engine in fixed
// slices, so that each landing falls on a known frame. A test calls AddCoins or Animate, checks
// which coins have left the pool, then runs frames and reads the count. Landed coins go back to
// the pool, so the idle number and the count together show where every coin is.
class CoinsManagerTest : public ProcessFixture {
 protected:
  // With the default dt ten frames make one second, the length of most flights here.
  static void frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) Engine::get().runFrame(dt);
  }
  // A counter with a pool of `pool` coins whose flights all take `flight` seconds.
  CoinsManager* makeCounter(int pool, float flight, float spread = 2) {
    GameObject* root = GameObject::Create("CoinsCanvas");
    target = GameObject::Create("Target", root);
    // The target has to stand in its place before the counter wakes, because the landing point is
    // taken then and not at launch.
    target->transform().setPosition({100, 50, 0});
    GameObject* text = GameObject::Create("Count", root);
    text->AddComponent<Text>();
    GameObject* coin = GameObject::Create("CoinTemplate", root);
    coin->SetActive(false);
    GameObject* holder = GameObject::Create("Counter", root);
    // The holder stays inactive until its fields are set, so the pool is built with this prefab,
    // target and size. Activation alone fills it: the tests find idle coins before any frame has
    // run.
    holder->SetActive(false);
    auto* c = holder->AddComponent<CoinsManager>();
    c->coinUIText = text->GetComponent<Text>();
    c->animatedCoinPrefab = coin;
    c->target = &target->transform();
    c->maxCoins = pool;
    // Equal limits leave no range for the duration, so all coins of one launch land on the same
    // frame.
    c->minAnimDuration = c->maxAnimDuration = flight;
    c->spread = spread;
    c->easeType = Ease::InOutQuad;
    holder->SetActive(true);
    return c;
  }
  GameObject* target = nullptr;
};

TEST_F(CoinsManagerTest, PoolOfTenShowsTenOf500AndCountsThemAsTheyLand) {
  CoinsManager* c = makeCounter(10, 1.0f);
  ASSERT_EQ(CoinsManager::instance.get(), c);
  EXPECT_EQ(c->idleCoins(), 10);
  // Taken after the pool exists, so a root object created by the launch would change the number.
  size_t roots = Engine::get().activeScene()->roots.size();
  c->AddCoins({0, 0, 0}, 500);
  EXPECT_EQ(c->idleCoins(), 0);
  EXPECT_EQ(Engine::get().activeScene()->roots.size(), roots);  // no object made while it plays
  // Nine frames reach 0.9 s of a 1.0 s flight, so nothing has landed; the tenth completes it. The
  // count then rises by the 10 coins that flew, not by the 500 asked for.
  frames(9);
  EXPECT_EQ(c->getCoins(), 0);
  frames(1);
  EXPECT_EQ(c->getCoins(), 10);
  EXPECT_EQ(c->idleCoins(), 10);
  EXPECT_EQ(c->coinUIText->text, "10");
}

TEST_F(CoinsManagerTest, CoinsAlternateSidesAndLandWhereTheTargetWasAtCreation) {
  CoinsManager* c = makeCounter(6, 1.0f, 3);
  // Copied in queue order while all six are idle, so index i matches the order of launch, on which
  // the check of alternating sides relies.
  std::vector<Ref<GameObject>> coins(c->coinsQueue.begin(), c->coinsQueue.end());
  target->transform().setPosition({-500, -500, 0});  // moved after creation: ignored
  c->Animate({10, 20, 30}, 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(coins[i]->activeSelf());
    // No frame has run yet, so this is the start point: 10 + 3 = 13 for even coins, 10 - 3 = 7 for
    // odd ones.
    EXPECT_EQ(coins[i]->transform().position(), (Vector3{i % 2 == 0 ? 13.0f : 7.0f, 20, 30}));
  }
  frames(5);
  // Halfway through an InOutQuad flight the coin is near 13 + 87 / 2 = 56.5; the checks only ask
  // that it is strictly between start and target.
  Vector3 mid = coins[0]->transform().position();
  EXPECT_GT(mid.x, 13);
  EXPECT_LT(mid.x, 100);
  frames(5);
  for (auto& coin : coins) {
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(coin->transform().position(), (Vector3{100, 50, 0}));
  }
}

TEST_F(CoinsManagerTest, SecondRewardDuringAFlightLaunchesOnlyIdleCoins) {
  CoinsManager* c = makeCounter(4, 1.0f);
  c->AddCoins({0, 0, 0}, 3);
  EXPECT_EQ(c->idleCoins(), 1);
  frames(5);
  c->AddCoins({0, 0, 0}, 500);  // only the one idle coin flies
  EXPECT_EQ(c->idleCoins(), 0);
  // The first three coins reach 1.0 s here while the fourth, launched at 0.5 s, is still halfway.
  // It lands five frames later.
  frames(5);
  EXPECT_EQ(c->getCoins(), 3);
  EXPECT_EQ(c->idleCoins(), 3);
  frames(5);
  EXPECT_EQ(c->getCoins(), 4);
}

TEST_F(CoinsManagerTest, NothingFliesForZeroOrLessAndTheStoreIsNotTouched) {
  CoinsManager* c = makeCounter(3, 0.5f);
  c->AddCoins({0, 0, 0}, 0);
  c->AddCoins({0, 0, 0}, -5);
  EXPECT_EQ(c->idleCoins(), 3);
  // One second is twice the flight time, so a coin launched by mistake would have landed and been
  // counted.
  frames(10);
  EXPECT_EQ(c->getCoins(), 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("score"));
}

TEST_F(CoinsManagerTest, ANewerCounterReplacesTheOlder) {
  CoinsManager* a = makeCounter(1, 0.5f);
  // A Ref turns false once its object is destroyed, whereas the raw pointer could not be tested
  // after that.
  Ref<CoinsManager> older(a);
  CoinsManager* b = makeCounter(1, 0.5f);
  EXPECT_EQ(CoinsManager::instance.get(), b);
  frames(1);
  EXPECT_FALSE(older);
}

}  // namespace

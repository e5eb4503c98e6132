// Every level of the real gameplay scene, started as the player starts it: where the truck
// is put, what is shown, and what a completion pays. The figures are the levels' rules as
// the game has always played them; a slip in the level table shows here.
#include <gtest/gtest.h>

#include "GameManager.h"
#include "MenuManager.h"
#include "app/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/SaveSchema.h"
#include "support/ProcessFixture.h"

namespace {

struct Expected {
  bool atStartingPoint;  // the truck copies the level's "Starting_Point"
  bool indicator;        // indictr
  bool environments;     // ENVIROMENT1 and ENVIROMENT2
  bool truckShown;       // the selected truck after the first frame (level scripts included)
  int payout;            // coins a completion adds
};
const Expected kLevels[] = {
    {true, true, true, true, 500},    {true, true, true, false, 500}, {true, true, true, false, 500},
    {true, true, true, false, 500},   {true, true, true, false, 500}, {true, true, true, false, 500},
    {false, false, false, true, 500}, {false, false, false, true, 500}, {false, false, false, false, 500},
    {false, false, true, true, 500},
};

class LevelStartTest : public ProcessFixture, public ::testing::WithParamInterface<int> {};

void expectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_P(LevelStartTest, TheTruckStartsWhereItAlwaysHasAndACompletionPaysAsBefore) {
  const int level = GetParam();
  const Expected& want = kLevels[level];
  GameOptions o;
  o.baseDir = TRUCK_SOURCE_DIR;
  GameApp::configureEngine(o);
  MenuManager::LEVELSELECTION_NO = level;
  ASSERT_EQ(Engine::get().loadSceneNow(2), "");
  GameManager* gm = GameManager::_INSTGAMEMANGER.get();
  ASSERT_TRUE(gm);
  GameObject* truck = gm->selectedTruck();
  ASSERT_TRUE(truck);
  Vector3 placed = truck->transform().localPosition();
  Engine::get().runFrame(1.0 / 60);

  if (want.atStartingPoint) {
    ASSERT_TRUE(gm->PlayerStartingPoint) << "level " << level;
    expectNear(truck->transform().localPosition(), gm->PlayerStartingPoint->localPosition());
    expectNear(truck->transform().localEulerAngles(), gm->PlayerStartingPoint->localEulerAngles());
  } else {
    EXPECT_FALSE(gm->PlayerStartingPoint);
    expectNear(truck->transform().localPosition(), placed);
  }
  EXPECT_EQ(gm->indictr->activeSelf(), want.indicator);
  EXPECT_EQ(gm->ENVIROMENT1->activeSelf(), want.environments);
  EXPECT_EQ(gm->ENVIROMENT2->activeSelf(), want.environments);
  EXPECT_EQ(truck->activeSelf(), want.truckShown);

  int before = Save::score.get();
  gm->COMPLETE_();
  EXPECT_EQ(gm->score, want.payout);
  EXPECT_EQ(Save::score.get(), before + want.payout);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelStartTest, ::testing::Range(0, 10),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace

// Level start on a small gameplay scene: selections the scene does not have, a level
// without its starting point, and level 4 leaving the truck's active state alone.
#include <string>

#include "GameManager.h"
#include "MenuManager.h"
#include "PlayFixture.h"

namespace {

// A gameplay scene with `levels` level roots (each with a starting point at (5, 0, 7),
// heading 90, unless it is `noStart`) and two trucks at (1, 2, 3).
std::string gameplay(int levels, int noStart = -1, bool trucksActive = false) {
  // One loop fills both strings, so entry i of LEVLES_ALL always names the root object written for
  // level i.
  std::string list, roots;
  for (int i = 0; i < levels; ++i) {
    std::string n = std::to_string(i);
    // The comma goes in front of every item but the first, since JSON allows none after the last:
    // two levels give "/Levels/L0","/Levels/L1".
    list += std::string(i ? "," : "") + "\"/Levels/L" + n + "\"";
    // The default noStart of -1 equals no index, so then every level gets its starting point. A
    // level that matches is written with no children at all.
    std::string start = i == noStart ? "" : R"(, "children": [{"name": "Start", "tag": "Starting_Point", "position": [5, 0, 7], "rotation": [0, 90, 0]}])";
    roots += std::string(i ? "," : "") + R"({"name": "L)" + n + R"(", "active": false)" + start + "}";
  }
  std::string active = trucksActive ? "true" : "false";
  // As the game's levels: each from its starting point, level 4 leaving the truck alone.
  std::string rules;
  for (int i = 0; i < levels; ++i)
    rules += std::string(i ? "," : "") + R"({"level": )" + std::to_string(i) + R"(, "start": "startingPoint", "showsTruck": )" +
             (i == 4 ? "false" : "true") + R"(, "payout": 500})";
  return R"({"objects": [
    {"name": "GM", "components": [{"type": "GameManager", "levelRules": [)" + rules + R"(], "LEVLES_ALL": [)" + list + R"(],
                                   "CARS_ALL": ["/Trucks/T0", "/Trucks/T1"], "indictr": "/Arrow"}]},
    {"name": "Arrow"},
    {"name": "Levels", "children": [)" + roots + R"(]},
    {"name": "Trucks", "children": [{"name": "T0", "active": )" + active + R"(, "position": [1, 2, 3]},
                                    {"name": "T1", "active": )" + active + R"(, "position": [1, 2, 3]}]}]})";
}

// Stands in for the startup scene as well as the menu, which puts gameplay at build index 2.
// Finding MenuRoot alone therefore does not tell the two apart, and the active build index is
// checked too.
const std::string kMenu = R"({"objects": [{"name": "MenuRoot"}]})";

void expectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

}  // namespace

using GameManagerTest = PlayFixture;

TEST_F(GameManagerTest, SelectionsTheSceneDoesNotHaveGoToTheMenu) {
  struct Case { int level, truck; std::string warning; };
  // The rows sit right at the edges: 3 is the first index past three levels, -1 the last one below
  // the range, and 2 the first past two trucks.
  const Case cases[] = {
      {3, 0, "Level 3 does not exist in the gameplay scene (3 levels); loading the menu."},
      {-1, 0, "Level -1 does not exist in the gameplay scene (3 levels); loading the menu."},
      {0, 2, "Truck 2 does not exist in the gameplay scene (2 trucks); loading the menu."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    SetUp();
    // Both selections have to be in place before load, because the warning about them is expected
    // as soon as load returns. The level travels in a static, the truck in PlayerPrefs.
    MenuManager::LEVELSELECTION_NO = c.level;
    PlayerPrefs::SetInt("CAR_SELECTION_", c.truck);
    load({kMenu, kMenu, gameplay(3)}, 2);
    EXPECT_TRUE(logged(c.warning));
    frames();
    EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
    EXPECT_TRUE(GameObject::Find("/MenuRoot"));
  }
}

TEST_F(GameManagerTest, WithoutAMenuSceneLevelZeroAndTruckZeroPlay) {
  // Both selections are out of range, so each has to be reported on its own. The build holds a
  // single scene, which leaves no menu at index 1 to go to.
  MenuManager::LEVELSELECTION_NO = 7;
  PlayerPrefs::SetInt("CAR_SELECTION_", 5);
  load({gameplay(2)}, 0);
  frames(3);
  EXPECT_TRUE(logged("Level 7 does not exist in the gameplay scene (2 levels); playing level 0 with truck 0."));
  EXPECT_TRUE(logged("Truck 5 does not exist in the gameplay scene (2 trucks); playing level 0 with truck 0."));
  auto* gm = GameManager::_INSTGAMEMANGER.get();
  ASSERT_TRUE(gm);
  EXPECT_EQ(gm->LEVELS_NO, 0);
  EXPECT_EQ(gm->CARS_NO, 0);
  EXPECT_EQ(MenuManager::LEVELSELECTION_NO, 0);  // a completion then records level 0
  EXPECT_TRUE(find("/Levels/L0")->activeInHierarchy());
  EXPECT_TRUE(find("/Trucks/T0")->activeInHierarchy());
  // The fallback goes through the normal placement: the truck has left (1, 2, 3) for the starting
  // point of level 0.
  expectNear(find("/Trucks/T0")->transform().position(), {5, 0, 7});
}

TEST_F(GameManagerTest, ALevelWithoutItsStartingPointLeavesTheTruckAndSaysWhich) {
  MenuManager::LEVELSELECTION_NO = 2;
  // The second argument takes the starting point away from level 2, the one selected; levels 0 and
  // 1 keep theirs, and the truck must not be put at one of those.
  load({kMenu, kMenu, gameplay(3, 2)}, 2);
  frames(2);
  EXPECT_TRUE(logged("Level 2 has no active object tagged \"Starting_Point\"; the truck stays where the scene put it."));
  GameObject* truck = find("/Trucks/T0");
  expectNear(truck->transform().position(), {1, 2, 3});
  // Only the placement is skipped. The truck is still shown and the level still switched on, as
  // the level's rule asks.
  EXPECT_TRUE(truck->activeInHierarchy());
  EXPECT_TRUE(find("/Levels/L2")->activeInHierarchy());
  EXPECT_FALSE(GameManager::_INSTGAMEMANGER->PlayerStartingPoint);
}

TEST_F(GameManagerTest, LevelFourPlacesTheTruckButLeavesItsActiveState) {
  // Both states are tried because one alone proves little: a truck that starts inactive and stays
  // so could also have been switched off by the level start.
  for (bool active : {false, true}) {
    SCOPED_TRACE(active ? "truck active in the scene" : "truck inactive in the scene");
    SetUp();
    MenuManager::LEVELSELECTION_NO = 4;
    // Five levels are the fewest that contain index 4, the one gameplay() writes with showsTruck
    // false.
    load({kMenu, kMenu, gameplay(5, -1, active)}, 2);
    frames();
    GameObject* truck = find("/Trucks/T0");
    EXPECT_EQ(truck->activeSelf(), active);
    expectNear(truck->transform().position(), {5, 0, 7});
    EXPECT_NEAR(truck->transform().eulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(find("/Arrow")->activeSelf());
  }
}

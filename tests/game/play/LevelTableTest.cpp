// Every level of the real gameplay scene, started as the player starts it: where the truck
// is put, what is shown, and what a completion pays. The figures are the levels' rules as
// the game has always played them; a slip in the level table shows here. Then the table's
// own refusals of bad data.
#include <gtest/gtest.h>

#include "GameManager.h"
#include "MenuManager.h"
#include "app/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Debug.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/store/SaveSchema.h"
#include "support/ProcessFixture.h"

namespace {

// Starts the real gameplay scene once per level and compares the truck's place, the shown objects
// and the payout with fixed figures, then checks the hand-over places, the errors for malformed
// table entries and the fallback for a level without an entry. Tests on the real scene configure
// the engine with the source directory and load build index 2; the rest pass JSON text to
// SceneLoader. Where a test picks a level, it sets the static LEVELSELECTION_NO before loading,
// and GameManager's instance is read only after the load.
struct Expected {
  bool atStartingPoint;  // the truck copies the level's "Starting_Point"
  bool indicator;        // indictr
  bool environments;     // ENVIROMENT1 and ENVIROMENT2
  bool truckShown;       // the selected truck after the first frame (level scripts included)
  int payout;            // coins a completion adds
};
// The row number is the level, so inserting or moving a row shifts the levels after it. Levels 0
// to 5 copy the starting point, 6 to 9 do not, and level 9 alone shows the environments without
// the indicator.
const Expected kLevels[] = {
    {true, true, true, true, 500},    {true, true, true, false, 500}, {true, true, true, false, 500},
    {true, true, true, false, 500},   {true, true, true, false, 500}, {true, true, true, false, 500},
    {false, false, false, true, 500}, {false, false, false, true, 500}, {false, false, false, false, 500},
    {false, false, true, true, 500},
};

// ProcessFixture already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time. The parameter is the level number.
class LevelStartTest : public ProcessFixture, public ::testing::WithParamInterface<int> {};

// Compares axis by axis, so a failure names the axis. Angles are compared as plain numbers too: 0
// and 360 would count as different.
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
  // loadSceneNow returns the error text, so an empty string means the scene was loaded, and a
  // failure prints the reason.
  ASSERT_EQ(Engine::get().loadSceneNow(2), "");
  GameManager* gm = GameManager::_INSTGAMEMANGER.get();
  ASSERT_TRUE(gm);
  GameObject* truck = gm->selectedTruck();
  ASSERT_TRUE(truck);
  // Taken before the first frame, so that levels without a starting point have a position to
  // compare with once the level scripts have run.
  Vector3 placed = truck->transform().localPosition();
  Engine::get().runFrame(1.0 / 60);

  if (want.atStartingPoint) {
    ASSERT_TRUE(gm->PlayerStartingPoint) << "level " << level;
    // Local values are compared on both sides, so the check is of a plain copy and does not depend
    // on where the parents stand.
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

  // The payout is added to whatever is already saved, so the balance is read first. From 200, a
  // payout of 500 has to leave 700 in the save while gm->score holds just the 500.
  int before = Save::score.get();
  gm->COMPLETE_();
  EXPECT_EQ(gm->score, want.payout);
  EXPECT_EQ(Save::score.get(), before + want.payout);
}

// Range leaves out its end, so this runs levels 0 to 9, one for each row of kLevels. A new row
// needs a higher end to be run, and a higher end without a row would read past the array.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelStartTest, ::testing::Range(0, 10),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace

namespace {

// The loading points hand the truck over where they always have (the level scripts' tests
// use stand-in places; the real ones are these).
using LevelTableTest = ProcessFixture;

TEST_F(LevelTableTest, TheLoadingPointsHandTheTruckOverWhereTheyAlwaysHave) {
  struct Place { const char* script; float yaw; Vector3 at; };
  const Place kPlaces[] = {
      {"controlTruck", -182, {44, 29, -2065.84f}},    {"l1level", -165.5f, {152.55f, 23.543f, -2712.76f}},
      {"L2Script", -22.067f, {48.19831f, 29.3239f, -2089.023f}}, {"L3levls", -179.645f, {-106.9481f, 23.6021f, -2749.19f}},
      {"l4sc", 180, {145.27f, 23.346f, -2725.74f}},   {"NEWSSS", 132.917f, {169.95f, 19.56f, -2081.91f}},
      {"lslsl", -90, {-110.94f, 24.23f, -2529}},
  };
  GameOptions o;
  o.baseDir = TRUCK_SOURCE_DIR;
  GameApp::configureEngine(o);
  ASSERT_EQ(Engine::get().loadSceneNow(2), "");
  const LevelTable& table = GameManager::_INSTGAMEMANGER->levelTable;
  // The loop below looks up only the scripts listed here, so the count is what catches an extra
  // entry in the table.
  EXPECT_EQ(table.handOvers.size(), std::size(kPlaces));
  for (const Place& p : kPlaces) {
    SCOPED_TRACE(p.script);
    const HandOver* h = table.handOver(p.script);
    ASSERT_TRUE(h);
    // Compared without a tolerance, because these are figures read from the file and not results
    // of arithmetic.
    EXPECT_EQ(h->yaw, p.yaw);
    EXPECT_EQ(h->position, p.at);
  }
}

// A bad entry refuses the whole scene file, naming the file, the field and the entry.
TEST_F(LevelTableTest, ABadEntryRefusesTheSceneNamingTheFileAndTheEntry) {
  // A valid entry for level 0. Rows that test a later entry or a hand-over use it so that their
  // one mistake is the only thing to report.
  const std::string good = R"({"level": 0, "start": "walking", "showsTruck": true, "payout": 500})";
  struct Case { std::string rules, handOvers, error; };
  // The number in brackets is the entry's index in its own array. Level 2 as the second entry is
  // reported at [1], and of two hand-overs for one script the second is the one refused.
  const Case cases[] = {
      {good + R"(, {"level": 2, "start": "walking", "showsTruck": true, "payout": 500})", "",
       "levelRules: [1]: level 2 where level 1 belongs (every level from 0, in order)"},
      {R"({"level": 0, "start": "walking", "showsTruck": true})", "", "levelRules: [0]: missing \"payout\""},
      {R"({"level": "0", "start": "walking", "showsTruck": true, "payout": 500})", "",
       "levelRules: [0]: level: expected an integer, got a string"},
      {R"({"level": 0, "start": "flying", "showsTruck": true, "payout": 500})", "",
       "levelRules: [0]: start: expected \"startingPoint\", \"walking\" or \"asPlaced\", got \"flying\""},
      {R"({"level": 0, "start": 1, "showsTruck": true, "payout": 500})", "",
       "levelRules: [0]: start: expected \"startingPoint\", \"walking\" or \"asPlaced\", got an integer"},
      {R"({"level": 0, "start": "walking", "showsTruck": true, "payout": -5})", "", "levelRules: [0]: payout: -5 is below 0"},
      {R"({"level": 0, "start": "walking", "showsTruck": true, "payout": 500, "bonus": 1})", "",
       "levelRules: [0]: unknown key \"bonus\""},
      {"7", "", "levelRules: [0]: expected an object, got an integer"},
      {good, R"({"script": "l1level", "yaw": 1, "position": [1, 2]})",
       "handOvers: [0]: position: expected an array of 3 numbers, got an array of 2"},
      {good, R"({"script": "l1level", "yaw": 1, "position": [1, 2, 3]}, {"script": "l1level", "yaw": 2, "position": [1, 2, 3]})",
       "handOvers: [1]: a second hand-over for l1level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    // A new scene for each row, so the check for empty roots cannot be affected by an earlier row.
    Scene scene;
    // A row gives only what goes between the brackets of each array, so an empty handOvers string
    // becomes an empty list.
    std::string text = R"({"objects": [{"name": "GM", "components": [{"type": "GameManager", "levelRules": [)" + c.rules +
                       R"(], "handOvers": [)" + c.handOvers + "]}]}]}";
    std::string error = SceneLoader::loadText(text, "gameplay.json", scene);
    EXPECT_NE(error.find("gameplay.json"), std::string::npos) << error;
    // The path in front leads to the GameManager in this text: first object, first component.
    // Adding an object or component before it would change the expected path.
    EXPECT_NE(error.find("/objects/0/components/0/" + c.error), std::string::npos) << error;
    EXPECT_TRUE(scene.roots.empty()) << "nothing of a refused file is kept";
  }
}

// A table shorter than the level list: said once, and a level without its entry is not played.
TEST_F(LevelTableTest, ALevelWithoutItsEntryIsNotPlayed) {
  Engine& e = Engine::get();
  // A build of one scene has no menu to go to, so the refused level falls back to level 0 instead.
  e.setBuildScenes({{"gameplay", "0"}});
  e.setSceneBuilder([](const std::string&, Scene& into) {
    // Level 1 is in LEVLES_ALL, so its index is in range, and only the missing rule can refuse it.
    return SceneLoader::loadText(R"({"objects": [
      {"name": "GM", "components": [{"type": "GameManager", "LEVLES_ALL": ["/L0", "/L1"], "CARS_ALL": ["/T"],
        "levelRules": [{"level": 0, "start": "asPlaced", "showsTruck": true, "payout": 500}]}]},
      {"name": "L0", "active": false}, {"name": "L1", "active": false}, {"name": "T", "active": false}]})",
                                 "gameplay.json", into);
  });
  MenuManager::LEVELSELECTION_NO = 1;
  ASSERT_EQ(e.loadSceneNow(0), "");
  e.runFrame(1.0 / 60);
  // Counts the matching entries instead of stopping at the first, so a message written twice fails
  // the checks for exactly 1.
  auto said = [](const std::string& text) {
    int n = 0;
    for (auto& entry : Log::get().entries()) n += entry.text == text;
    return n;
  };
  EXPECT_EQ(said("GameManager on /GM: levelRules has 1 entries for 2 levels (LEVLES_ALL); a level without its entry is not played."), 1);
  EXPECT_EQ(said("Level 1 has no entry in the level table; playing level 0 with truck 0."), 1);
  EXPECT_EQ(GameManager::_INSTGAMEMANGER->LEVELS_NO, 0);
  EXPECT_TRUE(GameObject::Find("/L0")->activeSelf());
  EXPECT_FALSE(GameObject::Find("/L1")->activeSelf());
}

}  // namespace

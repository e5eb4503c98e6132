// The level scripts on a small stand-in level built in code: a controller holding four
// trucks (so a truck number past the cargo objects can be chosen), display trucks, views
// and an instruction panel with its typewriter.
#include <gtest/gtest.h>

#include "GameManager.h"
#include "JobInstructions.h"
#include "L3levls.h"
#include "NEWSSS.h"
#include "controlLevel1.h"
#include "l1level.h"
#include "l4sc.h"
#include "lslsl.h"
#include "lslsls.h"
#include "platform/physics/Collider.h"
#include "stunt1.h"
#include "support/ProcessFixture.h"

namespace {

// Steps cut-scene and loading-point scripts frame by frame and checks which objects they show or
// hide and where the real truck ends up. SetUp publishes one controller through the static
// GameManager pointer; a test then creates a script, fills its fields, and lets time pass with
// runFor. From there the scene ends by itself, through SkipCutScene, or after a direct
// OnTriggerEnter call. Real and display trucks share an index, and CARS_NO picks the pair in use.
// Times are checked just before and just after a step is due, so changing a wait in a script
// breaks the matching runFor sums here.
constexpr int kFps = 60;

class LevelScriptsTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    // Some tests call SetUp again for each case, and the fixture object survives that. Without the
    // clear, the second round would hold eight entries, with indexes 0 to 3 still naming the first
    // round's trucks.
    displayTrucks.clear();
    GameObject* gmObject = GameObject::Create("GameManager");
    gmObject->SetActive(false);  // only its fields are used
    gm = gmObject->AddComponent<GameManager>();
    GameManager::_INSTGAMEMANGER = gm;
    for (int i = 0; i < 4; ++i) {
      GameObject* truck = GameObject::Create("Truck" + std::to_string(i));
      truck->transform().setPosition(kStart);
      gm->CARS_ALL.emplace_back(truck);
      displayTrucks.emplace_back(GameObject::Create("Display" + std::to_string(i)));
      // Starts hidden, so a display truck found shown later was shown by the script.
      displayTrucks.back()->SetActive(false);
    }
    gm->CARS_NO = 0;
    gm->LEVELS_NO = 1;
    // LEVELS_NO = 1 selects the second text. The first begins with a small l and the second with a
    // capital L, so a single typed character already tells which index was used.
    gm->_checkPointInstructions = {"level zero", "Load up"};
    // Where the stand-in level table hands each loading point's truck over.
    gm->levelTable.handOvers = {{"NEWSSS", 40, {10, 0, 1}}, {"l4sc", 180, {20, 0, 2}},
                                {"l1level", -165.5f, {30, 0, 3}}, {"lslsl", -90, {40, 0, 4}}};

    GameObject* panel = GameObject::Create("InstructionPanel");
    panel->SetActive(false);
    instructionText = GameObject::Create("Text", panel)->AddComponent<Text>();
    typer = panel->AddComponent<JobInstructions>();  // registers when the panel is first shown
    typer->textComponent = instructionText;
    gm->_instructionsPanel = panel;
  }

  // A scene object, shown or hidden.
  Ref<GameObject> obj(const std::string& name, bool active = false) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(active);
    return go;
  }
  template <class T>
  T* script() {
    // Each call makes a new object for the script. The tests fill the fields after this returns,
    // so that has to happen before the first runFor or trigger call.
    return GameObject::Create(std::string("Script") + typeid(T).name())->AddComponent<T>();
  }
  static void runFor(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest frame, because a product such as 2.9 * 60
    // may fall just below a whole number. For 0.05 s the sum is 3.5, which gives 3 frames.
    const int n = static_cast<int>(seconds * kFps + 0.5);
    for (int i = 0; i < n; ++i) Engine::get().runFrame(1.0 / kFps);
  }
  NEWSSS* makeNewsss() {
    auto* s = script<NEWSSS>();
    s->cam1 = obj("cam1");
    s->cam2 = obj("cam2");
    s->man = obj("man");
    s->fadin = obj("fadin");
    s->rccm = obj("rccm");
    s->rccc = obj("rccc");
    s->botleintruck1 = obj("botle1");
    s->botleintruck2 = obj("botle2");
    s->botleintruck3 = obj("botle3");
    s->skipButton = obj("skip", true);
    s->dummytruck1 = displayTrucks;
    s->movingLeft1 = true;
    return s;
  }
  // Not range-checked: i must be 0 to 3, the trucks SetUp made.
  GameObject* truck(int i) const { return gm->CARS_ALL[i].get(); }
  static bool shown(const Ref<GameObject>& g) { return g->activeSelf(); }
  // Counts entries whose whole text equals the line, whatever their level, so tests can tell one
  // message from a repeated one.
  static int logged(const std::string& line) {
    int n = 0;
    for (const auto& e : Log::get().entries()) n += e.text == line;
    return n;
  }

  // Differs from each hand-over position in the table, so a truck still here was not moved by a
  // script.
  static constexpr Vector3 kStart{1, 2, 3};
  GameManager* gm = nullptr;
  std::vector<Ref<GameObject>> displayTrucks;
  Text* instructionText = nullptr;
  JobInstructions* typer = nullptr;
};

// ---- NEWSSS: two shots, a fade, a hand-over and the job instruction ----

TEST_F(LevelScriptsTest, NewsssLeftAloneHandsOverAndOpensTheInstructionsAfterSixteenSeconds) {
  NEWSSS* s = makeNewsss();
  // Three frames are enough for the opening state: the display truck stands in while the real one
  // is hidden.
  runFor(0.05);
  EXPECT_TRUE(shown(s->cam1));
  EXPECT_TRUE(shown(displayTrucks[0]));
  EXPECT_FALSE(truck(0)->activeSelf());

  runFor(10);  // second shot with the figure
  EXPECT_FALSE(shown(s->cam1));
  EXPECT_TRUE(shown(s->cam2) && shown(s->man));
  runFor(3);  // the fade
  EXPECT_TRUE(shown(s->fadin));
  // The frames so far are 3 + 600 + 180 + 174 = 957, or 15.95 s, just short of the hand-over.
  runFor(2.9);
  EXPECT_FALSE(gm->_instructionsPanel->activeSelf());

  // Six more frames make 963, or 16.05 s, so the hand-over is pinned to a window of a tenth of a
  // second.
  runFor(0.1);  // 16 s
  EXPECT_TRUE(gm->_instructionsPanel->activeSelf());
  EXPECT_EQ(JobInstructions::_jobInstructions.get(), typer);
  EXPECT_EQ(instructionText->text, "L");  // instruction LEVELS_NO = 1 has begun
  EXPECT_FALSE(shown(s->fadin) || shown(s->man) || shown(s->cam2) || shown(s->skipButton));
  EXPECT_TRUE(shown(s->rccm) && shown(s->rccc));
  EXPECT_TRUE(truck(0)->activeSelf());
  EXPECT_FALSE(shown(displayTrucks[0]));
  EXPECT_TRUE(shown(s->botleintruck1));
  EXPECT_LT(Vector3::Distance(truck(0)->transform().position(), {10, 0, 1}), 1e-3f);
  EXPECT_NEAR(truck(0)->transform().eulerAngles().y, 40, 0.01f);
}

// The skip comes at 14.5 s, while the natural hand-over is still due at 16 s. If the cut-scene
// routine survived the skip, it would start the typewriter a second time.
TEST_F(LevelScriptsTest, NewsssSkippedDuringTheFadeHandsOverAndTypesExactlyOnce) {
  NEWSSS* s = makeNewsss();
  runFor(14.5);
  ASSERT_TRUE(shown(s->fadin));
  s->SkipCutScene();
  EXPECT_FALSE(shown(s->fadin) || shown(s->man) || shown(s->cam1) || shown(s->cam2));
  EXPECT_TRUE(shown(s->skipButton));  // skipping leaves the button to the scene
  EXPECT_EQ(s->runningRoutineCount(), 0);
  EXPECT_EQ(instructionText->text, "L");
  // Runs on to 19.5 s, past the natural end, and long enough for the text to finish and the
  // typewriter's routine to end.
  runFor(5);
  EXPECT_EQ(instructionText->text, "Load up");  // one run only: a second would interleave
  EXPECT_EQ(typer->runningRoutineCount(), 0);
  EXPECT_TRUE(shown(s->skipButton));
}

// ---- cargo by truck number and the placement flag (l4sc) ----

TEST_F(LevelScriptsTest, CargoFollowsTheTruckNumberAndEveryTruckIsHandedOver) {
  struct Case { int carsNo; int cargoShown; };  // -1: none
  // Truck 3 has no cargo object, yet it must still be swapped in and placed like the others.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, -1}}) {
    // Rebuilds the controller and trucks, so no case sees a truck that an earlier one moved or
    // showed.
    SetUp();
    gm->CARS_NO = c.carsNo;
    auto* s = script<l4sc>();
    Ref<GameObject> bags[3] = {obj("bags1"), obj("bags2"), obj("bags3")};
    s->bagsintruck1 = bags[0];
    s->bagsintruck2 = bags[1];
    s->bagsintruck3 = bags[2];
    s->dummytruck = displayTrucks;
    s->movingLeft = true;
    runFor(1);
    EXPECT_FALSE(truck(c.carsNo)->activeSelf());
    s->SkipCutScene();
    // Checks all three bags, so a wrong extra one fails too. For truck 3 the expected index is -1,
    // which i never equals, so all three must stay hidden.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(bags[i]), i == c.cargoShown) << "truck " << c.carsNo << " bags " << i;
    EXPECT_TRUE(truck(c.carsNo)->activeSelf()) << "truck " << c.carsNo;
    EXPECT_FALSE(shown(displayTrucks[c.carsNo]));
    EXPECT_LT(Vector3::Distance(truck(c.carsNo)->transform().position(), {20, 0, 2}), 1e-3f);
  }
}

// movingLeft is not set here, so the test relies on its default being false. The swap from display
// truck to real truck still happens; only the move is left out.
TEST_F(LevelScriptsTest, PlacementFlagFalseLeavesTheTruckWhereTheLevelStartedIt) {
  auto* s = script<l4sc>();
  s->dummytruck = displayTrucks;
  runFor(1);
  s->SkipCutScene();
  EXPECT_TRUE(truck(0)->activeSelf());
  EXPECT_EQ(truck(0)->transform().position(), kStart);
}

TEST_F(LevelScriptsTest, AScriptTheLevelTableGivesNoHandOverLeavesTheTruckAndSaysSo) {
  // Emptied before the script exists. The flag is set below, so the missing table entry is the
  // only reason for the truck to stay at kStart.
  gm->levelTable.handOvers.clear();
  auto* s = script<l4sc>();
  s->dummytruck = displayTrucks;
  s->movingLeft = true;
  runFor(1);
  s->SkipCutScene();
  EXPECT_TRUE(truck(0)->activeSelf());
  EXPECT_EQ(truck(0)->transform().position(), kStart);
  EXPECT_EQ(logged("l4sc on " + s->gameObject().path() + ": the level table has no hand-over for it; the truck stays where it is."), 1);
}

// ---- L3levls: two shots ----

TEST_F(LevelScriptsTest, L3levlsSkippedInItsFirstShotNeverPlaysTheSecond) {
  // The skip comes 5 s into a first shot that lasts about 15 s. The second shot must not start
  // later from a routine that is still waiting.
  auto* s = script<L3levls>();
  s->cam1 = obj("cam1");
  s->cam2 = obj("cam2");
  s->rcccamm = obj("rcccamm");
  s->rccvas = obj("rccvas");
  s->skipButton = obj("skip", true);
  s->dummytruck = displayTrucks;
  runFor(5);
  ASSERT_TRUE(shown(s->cam1));
  s->SkipCutScene();
  EXPECT_FALSE(shown(s->cam1) || shown(s->cam2));
  EXPECT_TRUE(truck(0)->activeSelf() && shown(s->rcccamm) && shown(s->rccvas));
  EXPECT_FALSE(shown(displayTrucks[0]));
  // Looks once a second up to 35 s, beyond the 26 s at which an unskipped scene has ended. ASSERT
  // stops at the first second that fails.
  for (int i = 0; i < 30; ++i) {  // through the time the second shot would have played
    runFor(1);
    ASSERT_FALSE(shown(s->cam2)) << "second " << 6 + i;
  }
  EXPECT_TRUE(shown(s->skipButton));
}

TEST_F(LevelScriptsTest, L3levlsLeftAlonePlaysBothShotsThenHidesTheSkipButton) {
  // rcccamm and rccvas stay unassigned, so this run also covers an ending without them.
  auto* s = script<L3levls>();
  s->cam1 = obj("cam1");
  s->cam2 = obj("cam2");
  s->skipButton = obj("skip", true);
  s->dummytruck = displayTrucks;
  // 903 frames, just after the change of shot at 15 s. The next 654 reach 25.95 s and the last 6
  // reach 26.05 s, which places the end of the second shot between those two.
  runFor(15.05);
  EXPECT_TRUE(shown(s->cam2));
  EXPECT_FALSE(shown(s->cam1));
  runFor(10.9);
  EXPECT_TRUE(shown(s->skipButton));
  runFor(0.1);
  EXPECT_FALSE(shown(s->cam2) || shown(s->skipButton));
  EXPECT_TRUE(truck(0)->activeSelf());
}

// ---- controlLevel1: only the natural end hides the skip button ----

TEST_F(LevelScriptsTest, ControlLevel1HidesTheSkipButtonOnlyAtItsNaturalEnd) {
  for (bool skip : {false, true}) {
    SetUp();
    auto* s = script<controlLevel1>();
    s->camanimation1 = obj("cam");
    s->thirdperson = obj("third");
    s->skipButton = obj("skip", true);
    // 1257 frames, just before the natural end. The skipped round skips here and then runs past
    // that end too, so a routine left running would hide the button and fail the last check.
    runFor(20.95);
    EXPECT_TRUE(shown(s->camanimation1) && shown(s->skipButton));
    if (skip) s->SkipCutScene();
    runFor(0.1);
    EXPECT_FALSE(shown(s->camanimation1));
    EXPECT_TRUE(shown(s->thirdperson));
    EXPECT_EQ(shown(s->skipButton), skip) << (skip ? "skipped" : "left alone");
  }
}

// ---- loading points: the trigger step ----

class LoadingPointTest : public LevelScriptsTest {
 protected:
  // An object entering the loading point.
  Collider& visitor(const std::string& name, const std::string& tag) {
    // Nothing here moves through the physics world: the tests pass the returned collider straight
    // to OnTriggerEnter. The new object owns the collider, and the caller only borrows it.
    GameObject* go = GameObject::Create(name);
    go->setTag(tag);
    return *go->AddComponent<BoxCollider>();
  }
};

TEST_F(LoadingPointTest, LslslsLogsTheTagOfEveryArrivalAndStartsOnlyForThePlayer) {
  auto* s = script<lslsls>();
  s->fadin = obj("fadin");
  s->TP1 = obj("TP1", true);
  s->TP2 = obj("TP2");
  s->dummytruck2222 = displayTrucks;
  runFor(0.05);
  EXPECT_TRUE(shown(displayTrucks[0]));
  // The tag is logged for this arrival as well, but the fade must not start.
  s->OnTriggerEnter(visitor("Cow", "Untagged"));
  EXPECT_EQ(logged("Player:Untagged"), 1);
  EXPECT_FALSE(shown(s->fadin));
  s->OnTriggerEnter(visitor("Driver", "Player"));
  EXPECT_EQ(logged("Player:Player"), 1);
  EXPECT_EQ(logged("PlayerDriver"), 1);
  EXPECT_TRUE(shown(s->fadin));
  // The loading point's fade takes about 3 s; after it TP1 gives way to TP2.
  runFor(3.05);
  EXPECT_FALSE(shown(s->fadin) || shown(s->TP1));
  EXPECT_TRUE(shown(s->TP2));
}

TEST_F(LoadingPointTest, L1levelLogsItsObjectAndHandsOverWithWoodAfterTwoStages) {
  // Truck numbers count from 0 and the wood fields from 1, so truck 2 goes with woodintruck3.
  gm->CARS_NO = 2;
  auto* s = script<l1level>();
  s->fadin = obj("fadin");
  s->cube = obj("cube", true);
  s->canvas = obj("canvas");
  s->woodintruck3 = obj("wood3");
  s->dummytruck = displayTrucks;
  s->movingLeft = true;
  runFor(0.05);
  EXPECT_EQ(logged("StartingObject" + s->name()), 1);
  EXPECT_FALSE(truck(2)->activeSelf());
  EXPECT_TRUE(shown(displayTrucks[2]));
  s->OnTriggerEnter(visitor("Driver", "Player"));
  // First stage, about 4 s after the trigger: the wood is in and the display truck is gone, but
  // the real truck is not back yet. For the next second neither truck is shown.
  runFor(4.05);
  EXPECT_TRUE(shown(s->woodintruck3));
  EXPECT_FALSE(shown(s->fadin) || shown(displayTrucks[2]) || truck(2)->activeSelf());
  runFor(1);
  EXPECT_FALSE(shown(s->cube));
  EXPECT_TRUE(shown(s->canvas) && truck(2)->activeSelf());
  EXPECT_LT(Vector3::Distance(truck(2)->transform().position(), {30, 0, 3}), 1e-3f);
}

TEST_F(LoadingPointTest, LslslLoadsTheAnimalOfTheTruck) {
  struct Case { int carsNo; const char* shownAnimal; bool redCowStays; };
  // Only truck 0 takes the red cow away; for the other three it stays in the scene.
  for (const Case c : {Case{0, "animal1", false}, Case{1, "animal22", true}, Case{2, "animal3", true}, Case{3, "", true}}) {
    SetUp();
    gm->CARS_NO = c.carsNo;
    auto* s = script<lslsl>();
    s->animal1 = obj("animal1");
    s->animal22 = obj("animal22");
    s->animal3 = obj("animal3");
    s->redCow = obj("redCow", true);
    s->dummytruck2222 = displayTrucks;
    s->movingLeft111 = true;
    runFor(0.05);
    EXPECT_FALSE(truck(c.carsNo)->activeSelf());
    s->OnTriggerEnter(visitor("Driver", "Player"));
    runFor(3.05);
    for (const auto& a : {s->animal1, s->animal22, s->animal3})
      EXPECT_EQ(shown(a), a->name() == c.shownAnimal) << "truck " << c.carsNo << " " << a->name();
    EXPECT_EQ(shown(s->redCow), c.redCowStays) << "truck " << c.carsNo;
    EXPECT_TRUE(truck(c.carsNo)->activeSelf());
    // The table gives this script a yaw of -90, which reads back from the rotation as 270.
    EXPECT_NEAR(truck(c.carsNo)->transform().eulerAngles().y, 270.0f, 0.01f);
  }
}

TEST_F(LoadingPointTest, Stunt1ShowsTheStuntCarOrTheCubesAndItsSkipStopsTheLoadingPoint) {
  for (bool withCar : {true, false}) {
    SetUp();
    auto* s = script<stunt1>();
    s->allcube = obj("allcube");
    // Leaving dogecar unassigned is what selects the cubes; with a car assigned they stay hidden.
    if (withCar) s->dogecar = obj("dogecar");
    s->cube = obj("cube", true);
    s->OnTriggerEnter(visitor("Driver", "Player"));
    runFor(4.05);
    EXPECT_EQ(shown(s->allcube), !withCar);
    if (withCar) {
      EXPECT_TRUE(shown(s->dogecar));
    }
    EXPECT_FALSE(shown(s->cube));
  }
  // A skip during the loading point's fade stops that routine too.
  auto* s = script<stunt1>();
  s->fadin = obj("fadin");
  s->cube = obj("cube", true);
  s->OnTriggerEnter(visitor("Driver", "Player"));
  runFor(1);
  s->SkipCutScene();
  // Goes 6 s past the trigger, beyond the 4 s at which the rounds above had finished. The fade and
  // the cube stay as the skip found them, which shows that the routine stopped midway.
  runFor(5);
  EXPECT_TRUE(shown(s->fadin) && shown(s->cube));
}

}  // namespace

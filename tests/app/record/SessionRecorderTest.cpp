// The session recorder without a window: numbers that read back exactly, frame times kept
// to whole milliseconds, the order and merging of lines, the store at the start and what
// changed by the end, and selectors that find the pressed object again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/GameApp.h"
#include "app/record/Naming.h"
#include "app/record/Record.h"
#include "app/record/SessionRecorder.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/VehicleControls.h"
#include "support/ProcessFixture.h"

namespace fs = std::filesystem;

namespace {

// A script that holds an object, as the game's managers hold their panels.
class Holder : public Behaviour {
 public:
  // Puts the member under the names that text uses: scene files give the type's name, and the
  // recorder can write a pressed object as type and field, or a call as type and method. The tests
  // below expect "RecorderTestHolder.held" and "RecorderTestHolder.Poke", so renaming either
  // string here breaks them.
  static void Register(TypeBuilder<Holder>& t) {
    t.field("held", &Holder::held);
    t.method("Poke", &Holder::Poke);
  }
  void Poke() {}
  Ref<GameObject> held;
};
// A namespace-scope object, so the type is registered before any test loads the scene that names
// it.
const TypeRegistration<Holder> reg("RecorderTestHolder");

// Item sits under Row so that copies added there share its path, and Keeper is a root object whose
// component is found by type.
const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Go", "components": [{"type": "Button"}]},
    {"name": "Row", "children": [{"name": "Item", "components": [{"type": "Button"}]}]}
  ]},
  {"name": "Keeper", "components": [{"type": "RecorderTestHolder"}]}
]})";

class SessionRecorderTest : public ProcessFixture {
 protected:
  // The process state is reset before the store opens, and each test then loads scene 0 itself,
  // after starting its recorder.
  void SetUp() override {
    ProcessFixture::SetUp();
    GameApp::resetProcessState();
    // The process id keeps test processes running side by side apart, and the removal clears what
    // an earlier run with the same id left behind.
    dir_ = fs::temp_directory_path() / ("recorder-test-" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_EQ(Store::open(dir_.string()), "");
    Engine& e = Engine::get();
    e.setBuildScenes({{"only", "0"}});
    e.setSceneBuilder([](const std::string&, Scene& into) { return SceneLoader::loadText(kScene, "only.json", into); });
  }
  // The store is closed before its directory is deleted under it.
  void TearDown() override {
    Store::close();
    GameApp::resetProcessState();
    fs::remove_all(dir_);
    ProcessFixture::TearDown();
  }
  // The recorded lines between launch and the end's expectations.
  static std::vector<std::string> body(const SessionRecorder& r) {
    // Collects from the line after "launch" up to the next empty line. Lines starting with "#" are
    // kept, so a test can also expect the recorder's remarks.
    std::vector<std::string> out;
    std::istringstream in(r.text());
    bool on = false;
    for (std::string l; std::getline(in, l);) {
      if (l.rfind("launch", 0) == 0) on = true;
      else if (l.empty()) on = false;
      else if (on) out.push_back(l);
    }
    return out;
  }
  // Wraps one engine frame as the recorder needs it: begun before the engine runs and ended after
  // it, both with the same step. The step goes in as given, without passing through frameTime().
  static void frame(SessionRecorder& r, double dt) {
    r.beginFrame(dt);
    Engine::get().runFrame(dt);
    r.endFrame();
  }
  fs::path dir_;
};

TEST(RecordNaming, NumbersReadBackAsTheSameFloatWithoutExponents) {
  // Includes the cases that tempt a formatter into exponents or lost digits: the smallest denormal
  // float (1e-45f), a value near the largest, and a third, which has no finite decimal form.
  for (float v : {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 1.0f / 3, -0.86602527f, 1e-7f, 1e-45f, 3.4e38f, 123456.789f}) {
    std::string s = record::exactNumber(v);
    SCOPED_TRACE(s);
    EXPECT_EQ(s.find_first_of("eE"), std::string::npos);
    EXPECT_EQ(static_cast<float>(std::strtod(s.c_str(), nullptr)), v);
    // Needed besides the comparison above, because -0.0f == 0.0f holds and a lost minus sign would
    // pass there.
    EXPECT_EQ(std::signbit(static_cast<float>(std::strtod(s.c_str(), nullptr))), std::signbit(v));
  }
  EXPECT_EQ(record::exactNumber(0.1f), "0.1");
  EXPECT_EQ(record::keyWord("Coins"), "Coins");
  EXPECT_EQ(record::keyWord("two words"), "\"two words\"");
}

TEST_F(SessionRecorderTest, FrameTimesAreWholeMillisecondsThatAddUpToTheMeasuredTime) {
  SessionRecorder r(dir_.string());
  double measured = 0, given = 0;
  // These add up to 0.1171 s, so the final check leaves 0.117 as the only whole-millisecond total.
  // Rounding each time alone would drift from it.
  for (double dt : {0.0163, 0.0171, 0.0002, 0.0002, 0.0169, 0.0331, 0.0166, 0.0167}) {
    measured += dt;
    double t = r.frameTime(dt);
    EXPECT_GE(t, 0.001);
    EXPECT_EQ(t, std::round(t * 1000) / 1000);
    given += t;
    EXPECT_NEAR(given, measured, 0.002);  // frames under a millisecond run as one, then give it back
  }
  EXPECT_NEAR(given, measured, 0.0005);
  // The time cut off above ten seconds is dropped, not carried over: the next call returns exactly
  // its own 0.016.
  EXPECT_EQ(r.frameTime(3600), 10.0);  // a stalled display: one long frame, not an hour of them
  EXPECT_EQ(r.frameTime(0.016), 0.016);
}

TEST_F(SessionRecorderTest, InputComesBeforeItsFrameAndEqualFramesMerge) {
  SessionRecorder r(dir_.string());
  r.start(0, 7);
  ASSERT_EQ(Engine::get().loadSceneNow(0), "");
  frame(r, 0.016);
  frame(r, 0.016);
  // Input between two frames ends the run of equal frames: the third 0.016 frame gets its own line
  // after these two instead of raising the count to 3.
  Input::keyDown(KeyCode::W);
  VehicleControls::setInput(1, -0.5f, 0);
  frame(r, 0.016);
  frame(r, 0.017);
  frame(r, 0.017);
  Input::keyUp(KeyCode::W);
  Input::mouseButton(false);  // nothing held, nothing touched: no line
  Input::touchEnd();
  Input::touchBegin({10, 20.5f});
  frame(r, 0.017);
  record::focus(false);
  // The sum is -3 + 0.25 = -2.75, and its line stands where the first move came, ahead of the key
  // tap made between the two moves.
  Input::mouseMove(-3);  // a frame's moves add up on one line
  Input::keyTap(KeyCode::Space);
  Input::mouseMove(0.25f);
  Input::mouseMove(0);
  Input::touchEnd();
  // The touch has already ended, so this second end adds no line.
  Input::touchEnd();
  std::vector<std::string> want = {"frame 0.016 2", "key down W",  "drive 1 -0.5 0",   "frame 0.016",
                                   "frame 0.017 2", "key up W",    "touch begin 10 20.5",
                                   "frame 0.017",   "focus false", "mouse move -2.75", "key tap Space",
                                   "touch end"};
  EXPECT_EQ(body(r), want);
  // The seed stands outside the part body() returns, so the whole text is searched, with newlines
  // on both sides to match a full line.
  EXPECT_NE(r.text().find("\nseed 7\n"), std::string::npos);
}

TEST_F(SessionRecorderTest, TimeAwayReachesTheEngineInOneStepBeforeTheNextInputOrFrame) {
  SessionRecorder r(dir_.string());
  r.start(0, 1);
  ASSERT_EQ(Engine::get().loadSceneNow(0), "");
  frame(r, 0.016);
  record::pause(true);
  // The pieces are summed before rounding: 3 * 0.0502 = 0.1506 gives 0.151, where rounding each
  // one first would give 0.150.
  for (int i = 0; i < 3; ++i) r.away(0.0502);
  EXPECT_EQ(Engine::get().realtimeSinceStartup(), 0.016);  // nothing passed yet
  record::pause(false);
  // Compared exactly, since the engine must add the rounded step that is written down, not the
  // measured 0.1506.
  EXPECT_EQ(Engine::get().realtimeSinceStartup(), 0.016 + 0.151);  // as "away 0.151" adds it
  // Here the frame, not an input, is what brings the waiting time out, as a line of its own before
  // the frame's.
  r.away(0.0204);
  frame(r, 0.016);
  std::vector<std::string> want = {"frame 0.016", "pause true", "away 0.151", "pause false", "away 0.020",
                                   "frame 0.016"};
  EXPECT_EQ(body(r), want);
}

TEST_F(SessionRecorderTest, TheStoreAtTheStartIsSetUpAndWhatChangedIsExpected) {
  // Written before the recorder starts, so these values belong to the setup lines ahead of
  // "launch".
  PlayerPrefs::SetInt("Coins", 100);
  PlayerPrefs::SetFloat("Volume", 0.3f);
  PlayerPrefs::SetInt("Level", 2);
  PlayerPrefs::SetInt("Desktop.Window.X", 40);  // the window's own settings: not the game's
  SessionRecorder r(dir_.string());
  r.start(0, 1);
  ASSERT_EQ(Engine::get().loadSceneNow(0), "");
  PlayerPrefs::SetInt("Coins", 150);
  // What counts is the value at the end against the one at the start, not whether a write took
  // place.
  PlayerPrefs::SetInt("Level", 2);  // written again, unchanged
  PlayerPrefs::SetFloat("New key", 1.5f);
  PlayerPrefs::SetInt("Desktop.Window.X", 80);
  PlayerPrefs::SetInt("Desktop.GraphicsQuality", 2);
  std::string t = r.text();
  size_t launch = t.find("\nlaunch\n");
  // A missing line fails too, as find() then returns npos, which is larger than any position.
  for (const char* line : {"\nstore int Coins 100\n", "\nstore int Level 2\n", "\nstore float Volume 0.3\n"})
    EXPECT_LT(t.find(line), launch) << line << t;
  for (const char* line : {"\nexpect store Coins 150\n", "\nexpect store \"New key\" 1.5\n", "\nexpect scene 0\n"})
    EXPECT_GT(t.find(line), launch) << line << t;
  EXPECT_EQ(t.find("expect store Level"), std::string::npos) << t;
  EXPECT_EQ(t.find("expect store Volume"), std::string::npos) << t;
  EXPECT_EQ(t.find("Desktop."), std::string::npos) << t;
}

TEST_F(SessionRecorderTest, PressesNameTheObjectSoThatItIsFoundAgain) {
  SessionRecorder r(dir_.string());
  r.start(0, 1);
  ASSERT_EQ(Engine::get().loadSceneNow(0), "");
  GameObject* row = GameObject::Find("/Canvas/Row");
  GameObject* item = GameObject::Find("/Canvas/Row/Item");
  ASSERT_TRUE(row && item);
  // A copy with the same name: its path finds the first one, so a script's field or the
  // child numbers name it.
  GameObject* held = GameObject::Instantiate(*item, row);
  // Row's children are now Item (0), held (1) and loose (2), which is why loose is expected as
  // "/Canvas/Row/2".
  GameObject* loose = GameObject::Instantiate(*item, row);
  ASSERT_EQ(held->path(), item->path());
  Holder* keeper = GameObject::Find("/Keeper")->GetComponent<Holder>();
  // Set before the presses, because the name is worked out from what the field holds when the
  // button is pressed.
  keeper->held.reset(held);
  for (GameObject* go : {GameObject::Find("/Canvas/Go"), item, held, loose}) record::press(*go->GetComponent<Button>());
  GameObject::Find("/Canvas/Go")->GetComponent<Button>()->interactable = false;
  record::press(*GameObject::Find("/Canvas/Go")->GetComponent<Button>());  // not pressable: not recorded
  // Only item is named by the path all three share, since a search for that path finds it first.
  // The copy in the field goes by the field, and the other by its child number.
  std::vector<std::string> want = {"press /Canvas/Go", "press /Canvas/Row/Item", "press RecorderTestHolder.held",
                                   "press /Canvas/Row/2"};
  EXPECT_EQ(body(r), want);
}

TEST_F(SessionRecorderTest, CallsNameTheClassOnlyWhileItsInstanceIsTheOneACallFinds) {
  SessionRecorder r(dir_.string());
  r.start(0, 1);
  ASSERT_EQ(Engine::get().loadSceneNow(0), "");
  GameObject* keeper = GameObject::Find("/Keeper");
  record::call(*keeper->GetComponent<Holder>(), "Poke");
  // The copy keeps Keeper's name and stands at the root as well, so the remark expected below
  // gives the path as /Keeper.
  GameObject* second = GameObject::Instantiate(*keeper);
  record::call(*second->GetComponent<Holder>(), "Poke");  // two live ones now: a call finds neither
  std::vector<std::string> want = {"call RecorderTestHolder.Poke",
                                   "# RecorderTestHolder.Poke on /Keeper: no call can name that instance"};
  EXPECT_EQ(body(r), want);
}

}  // namespace

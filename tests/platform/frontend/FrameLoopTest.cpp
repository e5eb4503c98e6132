// The frame every frontend runs: its input enters in the Input phase, minimised frames draw
// nothing, frame times are the frontend's, a quit ends the game in order.
#include "platform/frontend/FrameLoop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefs.h"
#include "support/ProcessFixture.h"

namespace {

// Feeds, Reader and Quitter all write to this one process-wide list, so its order is the order in
// which things ran. It outlives a test, so SetUp has to empty it or the exact comparisons would
// see the lines of the test before.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}
float gHeld = 0;  // what the frontend's input feed holds

// Notes what it sees of the held input at each hook.
class Reader : public Behaviour {
 public:
  // The cast to int keeps entries short, "Start 1" instead of "Start 1.000000", which is the form
  // the expected list uses.
  void Start() override { journal().push_back("Start " + std::to_string(static_cast<int>(gHeld))); }
  void FixedUpdate() override { journal().push_back("Fixed " + std::to_string(static_cast<int>(gHeld))); }
  void Update() override { journal().push_back("Update " + std::to_string(static_cast<int>(gHeld))); }
};

class FrameLoopTest : public ProcessFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first. The journal and gHeld are this file's own globals, so they
    // are put back here.
    ProcessFixture::SetUp();
    journal().clear();
    gHeld = 0;
  }
};

// The first feed raises gHeld and the second notes it, so "noted 1" shows that feeds run in the
// order they were added. Had the input come in after the scripts, Start, Fixed and Update of the
// first frame would read 0. The frame count is already 1 inside the first feed, and Start is
// missing from the second frame because it runs once.
TEST_F(FrameLoopTest, InputEntersInTheInputPhaseBeforeTheFramesScripts) {
  FrameLoop loop;
  loop.feedInput([](double dt) {
    gHeld += 1;
    journal().push_back("feed " + std::to_string(static_cast<int>(gHeld)) + " at frame " +
                        std::to_string(Engine::get().frameCount()) + " dt " + std::to_string(dt));
  });
  loop.feedInput([](double) { journal().push_back("noted " + std::to_string(static_cast<int>(gHeld))); });
  GameObject::Create("reader")->AddComponent<Reader>();
  ASSERT_TRUE(loop.frame(0.02, false));
  ASSERT_TRUE(loop.frame(0.02, false));
  EXPECT_EQ(journal(), (std::vector<std::string>{"feed 1 at frame 1 dt 0.020000", "noted 1", "Start 1", "Fixed 1",
                                                 "Update 1", "feed 2 at frame 2 dt 0.020000", "noted 2", "Fixed 2",
                                                 "Update 2"}));
}

// One shown frame of 0.02 and five minimised ones of 0.5 make 0.02 + 2.5 = 2.52 seconds of real
// time, while scaled time and the frame count stay where the shown frame left them. A minimised
// frame still returns true: the game goes on, it just does not draw, mix or take input.
TEST_F(FrameLoopTest, MinimisedFramesDrawNothingAndTheRealClockRunsOn) {
  int drawn = 0, fed = 0;
  double mixed = 0;
  FrameLoop loop;
  loop.draw([&] { ++drawn; });
  loop.mix([&](double dt) { mixed += dt; });
  loop.feedInput([&](double) { ++fed; });
  ASSERT_TRUE(loop.frame(0.02, false));
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(loop.frame(0.5, true));
  Engine& e = Engine::get();
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(fed, 1);
  EXPECT_DOUBLE_EQ(mixed, 0.02);
  EXPECT_EQ(e.frameCount(), 1);
  EXPECT_DOUBLE_EQ(e.time(), 0.02) << "scaled time stands while away";
  EXPECT_DOUBLE_EQ(e.realtimeSinceStartup(), 2.52);
  ASSERT_TRUE(loop.frame(0.02, false));
  EXPECT_EQ(drawn, 2);
}

TEST_F(FrameLoopTest, FrameTimesAndTimeAwayAreTheFrontendsWhenItGivesThem) {
  struct Case {
    double measured, ran;
  };
  // The page's limits: a stalled tab is one frame of a second, a burst of frames no zero.
  for (const Case& c : {Case{0.016, 0.016}, Case{0, 1e-4}, Case{-0.5, 1e-4}, Case{3600, 1.0}, Case{1.0, 1.0}}) {
    SCOPED_TRACE(c.measured);
    // Each case needs a new engine, since the clock would otherwise carry over the frame of the
    // case before.
    resetProcessForTest();
    // The first hook turns the measured time into the time the frame runs with; the second, for
    // time away, is left empty here. Zero and -0.5 are raised to 1e-4, 3600 is cut to 1, and 0.016
    // and 1.0 pass unchanged.
    FrameLoop page({FrameLoop::withinPageLimits, {}});
    ASSERT_TRUE(page.frame(c.measured, false));
    EXPECT_DOUBLE_EQ(Engine::get().clock().unscaledDeltaTime(), c.ran);
  }
  resetProcessForTest();
  double awayFor = 0;
  // The shown frame goes through the first hook, 0.01 * 2 = 0.02. The minimised one goes to the
  // second hook with its measured 0.3, not a doubled 0.6, and the engine's real time does not move
  // for it.
  FrameLoop recorded({[](double measured) { return measured * 2; }, [&](double measured) { awayFor += measured; }});
  ASSERT_TRUE(recorded.frame(0.01, false));
  ASSERT_TRUE(recorded.frame(0.3, true));
  EXPECT_DOUBLE_EQ(Engine::get().clock().unscaledDeltaTime(), 0.02);
  EXPECT_DOUBLE_EQ(awayFor, 0.3);
  EXPECT_DOUBLE_EQ(Engine::get().realtimeSinceStartup(), 0.02) << "the frontend passes time away on itself";
  // Without: the frame runs with the measured time, however long.
  resetProcessForTest();
  FrameLoop runner;
  ASSERT_TRUE(runner.frame(10, false));
  EXPECT_DOUBLE_EQ(Engine::get().clock().unscaledDeltaTime(), 10);
}

class Quitter : public Behaviour {
 public:
  void Update() override {
    journal().push_back("Update");
    Engine::get().requestQuit();
  }
  void OnApplicationQuit() override { journal().push_back("Quit"); }
};

class FrameLoopStore : public FrameLoopTest {
 protected:
  void SetUp() override {
    FrameLoopTest::SetUp();
    // The process id keeps test runs going on at the same time out of each other's folder.
    // Anything left under that name is deleted, because an old save could already hold a value for
    // "Coins".
    dir_ = std::filesystem::temp_directory_path() / ("frameloop-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override {
    // The store is let go of before its folder is deleted, and the base fixture is torn down last.
    Store::abandon();
    std::filesystem::remove_all(dir_);
    FrameLoopTest::TearDown();
  }
  std::filesystem::path dir_;
};

TEST_F(FrameLoopStore, AQuitEndsTheGameAfterItsFrameAndTheEndSavesOnce) {
  ASSERT_EQ(Store::open(dir_.string()), "");
  GameObject::Create("quitter")->AddComponent<Quitter>();
  FrameLoop loop;
  int drawn = 0;
  loop.draw([&] { ++drawn; });
  // The quit is asked for in Update, yet drawn is 1 afterwards: the frame is completed first, and
  // only its return value tells the frontend to stop.
  EXPECT_FALSE(loop.frame(0.02, false)) << "the frame that asked for the quit has run";
  EXPECT_EQ(drawn, 1);
  PlayerPrefs::SetInt("Coins", 7);  // the frontend's last steps still reach the store
  FrameLoop::end();
  // The second call must change nothing: the journal below holds a single "Quit".
  FrameLoop::end();
  EXPECT_FALSE(Store::isOpen());
  EXPECT_EQ(journal(), (std::vector<std::string>{"Update", "Quit"}));
  EXPECT_FALSE(loop.frame(0.02, false)) << "no frame after the end";
  EXPECT_EQ(drawn, 1);
  // Opening the same folder again shows that the value reached the disk and was not just still in
  // memory.
  ASSERT_EQ(Store::open(dir_.string()), "");
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 7) << "saved at the end";
}

TEST_F(FrameLoopStore, AStartThatFailsLeavesNothingOpen) {
  struct Case {
    const char* name;
    std::string openError;  // from the frontend's own part
    bool sceneExists;
  };
  // The first case fails after the store has been opened, the second once the frontend's part has
  // succeeded and the scene is built. In both, start() has to close a store that was already open.
  for (const Case& c : {Case{"the frontend's part fails", "no window here", true},
                        Case{"the first scene fails", "", false}}) {
    SCOPED_TRACE(c.name);
    resetProcessForTest();
    Engine::get().setBuildScenes({{"first", "first.json"}});
    Engine::get().setSceneBuilder([&](const std::string&, Scene&) { return c.sceneExists ? "" : "first.json: no such file"; });
    FrameLoop loop;
    std::string err = loop.start(
        [&] {
          if (std::string e = Store::open(dir_.string()); !e.empty()) return e;
          return c.openError;
        },
        0);
    EXPECT_NE(err, "");
    EXPECT_FALSE(Store::isOpen());
  }
  // The same start with nothing failing. Without it, a loop that never opened the store would pass
  // the checks above.
  resetProcessForTest();
  Engine::get().setBuildScenes({{"first", "first.json"}});
  Engine::get().setSceneBuilder([](const std::string&, Scene&) { return std::string(); });
  FrameLoop loop;
  EXPECT_EQ(loop.start([&] { return Store::open(dir_.string()); }, 0), "");
  EXPECT_TRUE(Store::isOpen());
  EXPECT_EQ(SceneManager::GetActiveScene()->name, "first");
}

}  // namespace

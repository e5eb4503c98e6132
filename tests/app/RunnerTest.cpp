// The scenario runner, end to end: scenario files run through the real truckgame binary
// against the fixture scenes in tests/app/fixtures/scenes (engine components only).
#include <gtest/gtest.h>

#include "support/RunCommand.h"
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include "support/ProcessFixture.h"

namespace fs = std::filesystem;

namespace {

using Result = CommandResult;

// Gives each test a temporary directory of its own for scenario files and data, and runs the game
// binary on those files. Tests compare the captured output with exact messages, which carry the
// full path of the scenario file.
class RunnerTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    // mkdtemp writes the generated name over the X characters, so it needs a mutable string and
    // not a literal.
    std::string tmpl = (fs::temp_directory_path() / "runner-test-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data());
  }
  void TearDown() override {
    fs::remove_all(dir_);
    ProcessFixture::TearDown();
  }

  std::string write(const std::string& name, const std::string& text) {
    std::string path = dir_ + "/" + name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a runner can read it.
    std::ofstream(path) << text;
    return path;
  }
  // Runs truckgame on the files with the fixture scenes.
  Result run(const std::vector<std::string>& files, const std::string& extra = "--quiet") {
    // The words are joined with plain spaces and no quoting, so names passed to write() must not
    // contain spaces. The options in extra come before the files.
    std::string cmd = std::string(TRUCKGAME_BIN) + " --scenes " + TRUCK_SOURCE_DIR "/tests/app/fixtures/scenes " + extra;
    for (auto& f : files) cmd += " " + f;
    return runCommand(cmd);
  }
  // The script goes to t.scn each time, so a second call in one test replaces the first script,
  // and file() names the right path for both.
  Result runText(const std::string& text, const std::string& extra = "--quiet") {
    return run({write("t.scn", text)}, extra);
  }
  std::string file() const { return dir_ + "/t.scn"; }
  std::string dir_;
};

// Trailing newlines are dropped before the search, so "a\nb\n" gives "b". Text without a line
// break comes back whole, and empty text stays empty.
std::string lastLine(const std::string& out) {
  std::string s = out;
  while (!s.empty() && s.back() == '\n') s.pop_back();
  auto nl = s.rfind('\n');
  return nl == std::string::npos ? s : s.substr(nl + 1);
}

// A file is parsed to its end before its first command runs. One bad line therefore has to
// suppress even the valid echo above it.
TEST_F(RunnerTest, MalformedLinesStopTheFileBeforeAnythingRuns) {
  struct Case {
    std::string line, message;
  };
  // Each message is the complete text after the line number. Several cases sit just past a limit:
  // 2147483648 is 2^31, one more than a signed 32-bit integer holds, and 5184001 is one more than
  // 86400 s times 60 frames.
  const Case cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"expect colour /Canvas red", "unknown command 'expect colour'"},
      {"step x", "step: bad number 'x' (expected a whole number)"},
      {"wait 1e3", "wait: bad number '1e3'"},
      {"expect text /Canvas/Title \"Hello", "unterminated string (missing closing \")"},
      {"echo \"a\\q\"", "unknown escape \\q in a string (only \\\" and \\\\)"},
      {"waitfor expect scene 1", "waitfor needs an expectation and 'within S' at the end"},
      {"waitfor expect scene 1 within soon", "bad number 'soon'"},
      {"waitfor step 3 within 2", "unknown command 'expect step'"},
      {"waitfor expect step 3 within 2", "unknown command 'expect step'"},
      {"press Nobody", "press: bad selector 'Nobody': no class named 'Nobody'"},
      {"press Text.nothing", "press: bad selector 'Text.nothing': class Text has no field 'nothing'"},
      {"press Text.fontSize", "press: bad selector 'Text.fontSize': Text.fontSize is a int, not a reference to an object or component"},
      {"press /Canvas/", "press: bad selector '/Canvas/': expected /Root/Child/..."},
      {"press tag:Player/x", "press: bad selector 'tag:Player/x': 'x' is not a child number"},
      {"press MenuManager.BUSES[99999999999]",
       "press: bad selector 'MenuManager.BUSES[99999999999]': '99999999999' is not an element number"},
      {"launch scene 99999999999", "launch: scene must be from 0 to 1000"},
      {"store int Coins 2147483648", "store int: number 2147483648 does not fit in 32 bits"},
      {"set MenuManager.LEVELSELECTION_NO 99999999999", "set: number 99999999999 does not fit in 32 bits"},
      {"set Light.intensity bright", "set: bad number 'bright'"},
      {"set Light.color 1", "set: Light.color is a colour, not a bool, number or text"},
      {"call AudioSource.Play 3", "call: Play takes no argument"},
      {"call AudioSource.Jump", "call: class AudioSource has no operation 'Jump'"},
      {"key down Warp", "key: unknown key 'Warp'"},
      {"touch begin 1", "usage: touch begin X Y | touch move DX DY | touch end"},
      {"expect active /Canvas maybe", "expect active: expected true or false, got 'maybe'"},
      {"clock \"2026-13-01 10:00:00\"", "clock: bad time \"2026-13-01 10:00:00\" (expected \"YYYY-MM-DD HH:MM:SS\")"},
      {"device network wifi", "usage: device network none|carrier|lan"},
      {"\"launch\"", "a line must start with a command, not a string"},
      {"echo a\"b\"", "a quote inside a word (strings start with \" after a space or =)"},
      {"echo x=\"a b\"", "usage: echo \"TEXT\""},
      {"preset MenuManager.LEVELSELECTION_NO 2", "preset: MenuManager.LEVELSELECTION_NO is class-wide: use set"},
      {"frame 0", "frame: DT must be more than 0 and at most 60 seconds"},
      {"frame 0.016 -1", "frame: needs a frame count from 0 to 5184000 (a day of play at 60 fps), got -1"},
      // Counts past a day of play once ran for hours.
      {"step 2147483648", "step: needs a frame count from 0 to 5184000 (a day of play at 60 fps), got 2147483648"},
      {"frame 0.016 5184001", "frame: needs a frame count from 0 to 5184000 (a day of play at 60 fps), got 5184001"},
      // 49 digits: as a float, infinity.
      {"store float Volume 1000000000000000000000000000000000000000000000000",
       "store float: number 1000000000000000000000000000000000000000000000000 does not fit in a float"},
      {"seed -1", "seed: seed must be from 0 to 2^62"},
      {"consent answer maybe", "consent answer: usage: consent answer accept|decline"},
      {"consent status Given", "consent status: usage: consent status Unknown|NotRequired|Required|Obtained"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The bad line is the third: earlier lines must not have run (no echo appears).
    Result r = runText("# setup\necho \"ran\"\n" + c.line + "\nlaunch\n", "");
    EXPECT_EQ(r.exitCode, 1);
    // The closing newline makes the match exact at the end, so extra words after the expected
    // message would fail the case.
    const std::string want = "ERROR " + file() + ":3: " + c.message + "\n";
    EXPECT_NE(r.out.find(want), std::string::npos) << "want: [" << want << "]\nout: [" << r.out << "]";
    EXPECT_EQ(r.out.find("ran"), std::string::npos) << r.out;
    // A file that does not parse still counts as one failed file in the summary.
    EXPECT_EQ(lastLine(r.out), "0 passed, 1 failed");
  }
}

// The parser itself follows whether the app would be running at each line, so an out-of-place
// command is an ERROR of the file and not a FAIL during the run.
TEST_F(RunnerTest, CommandsOutOfTheirTimeAreRefusedWhenParsed) {
  struct Case {
    std::string text, message;
  };
  const Case cases[] = {
      {"step\n", "1: step needs a running app: launch first"},
      {"launch\nfps 30\n", "2: fps is a set-up command: it must come before launch"},
      {"launch\nkill\nexpect scene 0\n", "3: expect scene needs a running app: launch first"},
      {"launch\nseed 7\n", "2: seed is a set-up command: it must come before launch"},
      {"frame 0.02\n", "1: frame needs a running app: launch first"},
      {"ads close\n", "1: ads close needs a running app: launch first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result r = runText(c.text);
    EXPECT_NE(r.out.find("ERROR " + file() + ":" + c.message + "\n"), std::string::npos) << r.out;
  }
}

// One table of expectations on the fixture scene: a line that holds, one that fails, and
// what the failure reports as found.
TEST_F(RunnerTest, ExpectationsHoldAndReportWhatTheyFound) {
  struct Case {
    std::string holds, fails, got;
  };
  // Some rows pin down tolerances and wrapping. A yaw of 450 holds for 90 because 450 - 360 = 90,
  // while 90.5 is refused at a tolerance of 0.1. A fill of 0.2502 is already too far from 0.25.
  // Children can be named by number from 0, so /Canvas/9 fails with six children.
  const Case cases[] = {
      {"expect scene 0", "expect scene 1", "0"},
      {"expect active /Canvas/Title true", "expect active /Canvas/Hidden true", "false"},
      {"expect active Text#Hidden false", "expect active Text#Nobody false", "no instance of Text on an object named 'Nobody'"},
      {"expect text /Canvas/Title \"Hello\"", "expect text /Canvas/Title \"Bye\"", "\"Hello\""},
      {"expect text /Canvas/0 \"Hello\"", "expect text /Canvas/9 \"Hello\"", "/Canvas has 6 children, no child 9"},
      {"expect text /Canvas/Hidden \"secret\"", "expect text /Canvas/Bar \"x\"", "/Canvas/Bar has no Text"},
      {"expect fill /Canvas/Bar 0.25", "expect fill /Canvas/Bar 0.2502", "0.25"},
      {"expect slider /Canvas/Volume 0.5", "expect slider /Canvas/Volume 0.7", "0.5"},
      {"expect interactable /Canvas/Locked false", "expect interactable Button#Locked true", "false"},
      {"expect enabled /Canvas/Bar true", "expect enabled /Canvas/Bar false", "true"},
      {"expect enabled /Truck true", "expect enabled /Truck/Cab true", "/Truck/Cab has no component with an enabled flag"},
      {"expect value Light.intensity 0.8", "expect value Light.intensity 0.5", "0.8"},
      {"expect value Text.text \"Hello\"", "expect value Button.interactable true", "2 instances of Button are active"},
      {"expect value MenuManager.LEVELSELECTION_NO 0", "expect value MenuManager.LEVELSELECTION_NO 2", "0"},
      {"expect store Coins absent", "expect store Coins 5", "absent"},
      {"expect nolog \"nothing\"", "expect log \"Hello\"", "no log lines"},
      {"expect logcount \"nothing\" 0", "expect log~ \"ell\"", "no log lines"},
      {"expect timescale 1", "expect timescale 0", "1"},
      {"expect position /Truck 1 2 3", "expect position /Truck 1 2 3.1", "(1, 2, 3)"},
      {"expect position tag:Player/0 1 3 3 0.001", "expect position /Truck/Bed 1 2 3 0.5", "(-1, 2, 3)"},
      {"expect yaw /Truck 450", "expect yaw /Truck 90.5 0.1", "90"},
      {"expect light Light 0.8", "expect light /Sun 1", "0.8"},
      {"expect animator /Truck Open false", "expect animator /Truck Open true", "false"},
      {"expect playing /Music false", "expect playing /Music true", "false"},
      {"", "expect opened \"https://example.com\"", "no address opened"},
      {"", "expect quitrequested", "no quit request"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fails);
    // The last two rows have no line that holds, so only their failing half runs.
    if (!c.holds.empty()) {
      Result ok = runText("launch\nstep\n" + c.holds + "\n");
      EXPECT_EQ(ok.exitCode, 0) << ok.out;
    }
    Result bad = runText("launch\nstep\n" + c.fails + "\n");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.out.find("FAIL " + file() + ":3: " + c.fails + ": expected "), std::string::npos) << bad.out;
    // The comma in front and the newline behind enclose the value, so a found "0" is not mistaken
    // for the start of "0.8".
    EXPECT_NE(bad.out.find(", got " + c.got + "\n"), std::string::npos) << bad.out;
  }
}

// Integers past 2^24 are compared as integers, not through a float.
TEST_F(RunnerTest, StoredIntegersAreComparedExactly) {
  // 16777217 is 2^24 + 1, which a float rounds to 16777216. Compared through floats, the second
  // script would pass, and that is why it has to fail here.
  Result ok = runText("store int Coins 16777217\nexpect store Coins 16777217\n");
  EXPECT_EQ(ok.exitCode, 0) << ok.out;
  Result bad = runText("store int Coins 16777217\nexpect store Coins 16777216\n");
  EXPECT_EQ(bad.exitCode, 1) << bad.out;
  EXPECT_NE(bad.out.find("expect store Coins 16777216: expected 16777216, got 16777217\n"), std::string::npos) << bad.out;
}

// The music serves as a probe: both the Go button and the slider's listener start it, so its state
// shows whether an input arrived. The wait of 0.6 s outlasts the clip, and the slide to the value
// already set must leave it silent. Moving the truck to (5, 0, -5) carries the cab along at (5, 1,
// -5), which then serves as the target for the canvas.
TEST_F(RunnerTest, InputAndSetCommandsReachTheScene) {
  Result r = runText(
      "launch\n"
      "step\n"
      "press /Canvas/Go\n"
      "expect playing /Music true\n"
      "wait 0.6\n"
      "expect playing /Music false\n"
      "slide /Canvas/Volume 0.5\n"  // unchanged: no listener
      "expect playing /Music false\n"
      "slide /Canvas/Volume 0.9\n"
      "expect playing /Music true\n"
      "call AudioSource.Stop\n"
      "expect playing /Music false\n"
      "set Light.intensity 2\n"
      "expect light /Sun 2\n"
      "teleport /Truck 5 0 -5\n"
      "expect position /Truck/Cab 5 1 -5\n"
      "teleport /Canvas to /Truck/Cab\n"
      "expect position /Canvas 5 1 -5\n",
      "");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  // The script has eight expect lines; press, slide, set, call and teleport do not add to the
  // number of checks.
  EXPECT_NE(r.out.find("PASS " + file() + " (8 checks)\n"), std::string::npos) << r.out;
  EXPECT_EQ(lastLine(r.out), "1 passed, 0 failed");
}

// The preset is given once, before the first launch, yet it must also reach a light in another
// scene after a kill. It therefore has to outlive the app run and be applied again to objects
// created later.
TEST_F(RunnerTest, PresetsApplyToEveryInstanceAsItIsCreatedAcrossLaunches) {
  Result r = runText(
      "preset Light.intensity 0.1\n"
      "launch\n"
      "expect light /Sun 0.1\n"
      "kill\n"
      "launch scene 1\n"
      "expect light /Other 0.1\n");
  EXPECT_EQ(r.exitCode, 0) << r.out;
}

// These scripts parse without complaint and fail only when the command is carried out, so the
// output says FAIL, the line number, the command as written and then the reason. A second launch
// belongs here too: it is refused at run time, not by the parser.
TEST_F(RunnerTest, CommandsThatCannotDoTheirJobFailTheFile) {
  struct Case {
    std::string text, failure;
  };
  const Case cases[] = {
      {"launch\npress /Canvas/Locked\n", "2: press /Canvas/Locked: /Canvas/Locked is not interactable"},
      {"launch\npress /Canvas/Hidden\n", "2: press /Canvas/Hidden: /Canvas/Hidden has no Button"},
      {"launch\nlaunch\n", "2: launch: the app is running: quit or kill it first"},
      {"launch scene 7\n", "1: launch scene 7: no scene with build index 7"},
      {"launch\nset Button.interactable false\n", "2: set Button.interactable false: 2 instances of Button are active"},
      {"launch\nslide /Sun 0.3\n", "2: slide /Sun 0.3: /Sun has no Slider"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Result r = runText(c.text);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("FAIL " + file() + ":" + c.failure + "\n"), std::string::npos) << r.out;
  }
}

// Covers both ways of ending the app: kill after the class-wide value was set to 3, and quit after
// it was set to 2. The value must read 0 straight afterwards, with no app running, and again after
// the next launch, while the stored coins and volume stay.
TEST_F(RunnerTest, KillKeepsTheStoreAndResetsClassWideValues) {
  Result r = runText(
      "launch\n"
      "store int Coins 700\n"
      "store float Volume 0.25\n"
      "set MenuManager.LEVELSELECTION_NO 3\n"
      "kill\n"
      "expect value MenuManager.LEVELSELECTION_NO 0\n"
      "launch scene 1\n"
      "expect scene 1\n"
      "expect store Coins 700\n"
      "expect store Volume 0.25\n"
      "expect value MenuManager.LEVELSELECTION_NO 0\n"
      "set MenuManager.LEVELSELECTION_NO 2\n"
      "quit\n"
      "expect value MenuManager.LEVELSELECTION_NO 0\n"
      "expect store Coins 700\n");
  EXPECT_EQ(r.exitCode, 0) << r.out;
}

TEST_F(RunnerTest, EachFileStartsFreshUnlessADataDirIsGiven) {
  std::string a = write("a.scn", "set MenuManager.LEVELSELECTION_NO 4\nstore int Coins 9\n");
  std::string b = write("b.scn", "expect value MenuManager.LEVELSELECTION_NO 0\nexpect store Coins absent\n");
  // Both files go to one runner, so b.scn would see the 4 and the 9 coins left by a.scn if state
  // leaked from file to file.
  Result fresh = run({a, b});
  EXPECT_EQ(fresh.exitCode, 0) << fresh.out;
  EXPECT_EQ(lastLine(fresh.out), "2 passed, 0 failed");

  std::string data = dir_ + "/data";
  fs::create_directory(data);
  std::string c = write("c.scn", "expect store Coins 9\n");
  // With a data directory named on the command line both files use the same store, so the 9 coins
  // saved by a.scn must be there for c.scn.
  Result shared = run({a, c}, "--quiet --data-dir " + data);
  EXPECT_EQ(shared.exitCode, 0) << shared.out;
}

TEST_F(RunnerTest, WaitforRunsUntilTheExpectationHoldsOrReportsTheLastValue) {
  // The two waits differ only in spelling: the word expect after waitfor may be left out.
  Result ok = runText("launch\nstep\npress /Canvas/Go\nwaitfor expect playing /Music false within 1\n"
                      "press /Canvas/Go\nwaitfor playing /Music false within 1\n");
  EXPECT_EQ(ok.exitCode, 0) << ok.out;

  // Nothing moves the light from 0.5 during the wait, so the time runs out and the message must
  // give both the limit and the last value seen.
  Result late = runText("launch\nstep\nset Light.intensity 0.5\nwaitfor expect light /Sun 0.8 within 0.25\n");
  EXPECT_NE(late.out.find("FAIL " + file() + ":4: waitfor expect light /Sun 0.8 within 0.25: expected 0.8 within 0.25 s, got 0.5\n"),
            std::string::npos)
      << late.out;
}

// The fixture's clip lasts 0.5 s: at 10 frames per second it stops in the fifth frame after
// it starts, which shows how many frames each command ran.
TEST_F(RunnerTest, WaitAndWaitforRunTheRightNumberOfFrames) {
  // One frame is 0.1 s here. After the first press four steps reach 0.4 s with the clip still
  // playing, and one more ends it; had waitfor run a frame, the clip would have ended too early.
  // After the second press 4 + 1 frames end it the same way. After the third, rounding 4.5 down
  // would leave it playing.
  Result r = runText(
      "fps 10\n"
      "launch\n"
      "step\n"
      "press /Canvas/Go\n"
      "waitfor expect playing /Music true within 1\n"  // holds already: no frame
      "step 4\n"
      "expect playing /Music true\n"
      "step\n"
      "expect playing /Music false\n"
      "press /Canvas/Go\n"
      "wait 0.4\n"  // 4 frames
      "expect playing /Music true\n"
      "wait 0.01\n"  // rounds to none, runs one
      "expect playing /Music false\n"
      "press /Canvas/Go\n"
      "wait 0.45\n"  // 4.5 rounds to 5
      "expect playing /Music false\n");
  EXPECT_EQ(r.exitCode, 0) << r.out;
}

// frame DT [N] runs frames of their own length: the same 0.5 s clip ends in the frame that
// reaches 0.5 s, however the time was cut.
TEST_F(RunnerTest, FramesOfTheirOwnLengthAddUp) {
  // The lengths add up as 0.25 + 2 * 0.0625 = 0.375, then + 0.125 = 0.5. These fractions are exact
  // in binary, so the sum reaches 0.5 without rounding error. The 0.1 s frame set by fps 10 must
  // not come into it.
  Result r = runText(
      "fps 10\n"
      "launch\n"
      "step\n"
      "press /Canvas/Go\n"
      "frame 0.25\n"
      "frame 0.0625 2\n"  // 0.375 s
      "expect playing /Music true\n"
      "frame 0.0625 0\n"  // no frame
      "expect playing /Music true\n"
      "frame 0.125\n"
      "expect playing /Music false\n");
  EXPECT_EQ(r.exitCode, 0) << r.out;
}

// Runs the same two files loud and quiet, one passing and one failing, then paths that cannot be
// read as scenarios.
TEST_F(RunnerTest, OutputShowsTheLogAndTheSummaryLast) {
  std::string a = write("a.scn", "launch\necho \"hello from a\"\nexpect scene 0\n");
  std::string b = write("b.scn", "launch\nexpect scene 1\n");
  Result r = run({a, b}, "");
  EXPECT_EQ(r.exitCode, 1);
  // Searching for both lines as one string also checks their order: the echo comes directly before
  // the verdict of its file.
  EXPECT_NE(r.out.find("hello from a\nPASS " + a + " (1 checks)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("FAIL " + b + ":2: expect scene 1: expected 1, got 0\n"), std::string::npos) << r.out;
  EXPECT_EQ(lastLine(r.out), "1 passed, 1 failed");
  Result quiet = run({a, b}, "--quiet");
  // Compares the whole output, so in quiet mode neither the echo nor a PASS line may appear, only
  // the failure and the summary.
  EXPECT_EQ(quiet.out, "FAIL " + b + ":2: expect scene 1: expected 1, got 0\n1 passed, 1 failed\n");
  Result missing = run({dir_ + "/none.scn"});
  EXPECT_NE(missing.out.find("ERROR " + dir_ + "/none.scn: cannot read the file\n"), std::string::npos);
  Result folder = run({dir_});
  EXPECT_NE(folder.out.find("ERROR " + dir_ + ": cannot read the file (not a regular file)\n"), std::string::npos)
      << folder.out;
  EXPECT_EQ(folder.exitCode, 1);
  // A FIFO once held the runner until something wrote to it.
  std::string fifo = dir_ + "/fifo.scn";
  // Opening a FIFO for reading normally blocks until a writer opens it, and nothing writes to this
  // one. The runner has to look at the file type first, or this test would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Result waiting = run({fifo});
  EXPECT_NE(waiting.out.find("ERROR " + fifo + ": cannot read the file (not a regular file)\n"), std::string::npos)
      << waiting.out;
}

}  // namespace

namespace {

// Starts the runner on scn with its temporary folders under tmp and its output thrown away,
// and waits until its game child runs with a data directory there: {runner, child}, the
// child 0 when none came within 5 s, the runner below 0 when it could not be started.
std::pair<pid_t, pid_t> startRunner(const std::string& scn, const fs::path& tmp) {
  // The runner is started with fork and execl and no shell between, so the returned pid is the
  // runner itself and a signal sent to it goes to the right process. The caller must collect it
  // with waitpid.
  pid_t runner = fork();
  if (runner == 0) {
    // Set after the fork, so only the runner and its children see the changed folder, not the test
    // process.
    setenv("TMPDIR", tmp.c_str(), 1);
    freopen("/dev/null", "w", stdout);
    execl(TRUCKGAME_BIN, TRUCKGAME_BIN, "--quiet", "--scenes", TRUCK_SOURCE_DIR "/tests/app/fixtures/scenes",
          scn.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and buffered output inherited
    // from the test process, which exit would run and flush a second time.
    _exit(127);
  }
  pid_t child = 0;
  // 500 polls of 10 ms make up the 5 s limit. A failed fork skips the loop, since runner is then
  // below 0.
  for (int i = 0; runner > 0 && i < 500 && child == 0; ++i) {
    usleep(10000);
    // Linux lists a thread's child processes here; the main thread's id equals the process id,
    // hence the number twice. Until a child exists the read fails and the poll goes on.
    std::ifstream kids("/proc/" + std::to_string(runner) + "/task/" + std::to_string(runner) + "/children");
    if (!(kids >> child)) child = 0;
    // A child alone is not enough. The tests check later that the data directory is removed, which
    // means something only if it was there when the signal was sent.
    if (child && fs::is_empty(tmp)) child = 0;
  }
  return {runner, child};
}

// The game child of a runner told to stop (by SIGTERM, SIGINT or SIGHUP): the request goes
// on to the child, the runner waits for it, removes the temporary data directory and ends
// by the same signal.
TEST_F(RunnerTest, AStopRequestReachesTheGameChildAndTheTemporaryDirectoryGoes) {
  // 80000 s of game time keeps the child busy, so the signal arrives in the middle of a run.
  const std::string scn = write("long.scn", "launch\nwait 80000\n");
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    // Each signal gets its own folder, because startRunner takes a non-empty folder as its sign of
    // readiness and leftovers from an earlier round would satisfy it at once.
    const fs::path tmp = fs::path(dir_) / ("tmp" + std::to_string(sig));
    fs::create_directories(tmp);
    auto [runner, child] = startRunner(scn, tmp);
    ASSERT_GE(runner, 0);
    ASSERT_GT(child, 0) << "the runner started no game child";
    ASSERT_EQ(kill(runner, sig), 0);
    int status = 0;
    // The checks below hold only once the runner has ended, because it stops the child and removes
    // the directory before that.
    ASSERT_EQ(waitpid(runner, &status, 0), runner);
    // True only for a process that died by the signal itself; a runner that cleaned up and then
    // called exit, with whatever code, would fail here.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
    // A process that has ended but was not reaped still has its /proc entry, so this also requires
    // the runner to have waited for its child.
    EXPECT_FALSE(fs::exists("/proc/" + std::to_string(child))) << "the game child outlived its runner";
    EXPECT_TRUE(fs::is_empty(tmp)) << "the temporary data directory was left behind";
  }
}

bool gone(pid_t pid) {  // ended: no such process, or one ended and not yet reaped
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  // The stat line begins with the pid, the program name in parentheses and a state letter, so the
  // third word is the state as long as the name contains no space. Z marks a process that has
  // ended but was not reaped.
  std::string pidText, comm, state;
  return !(stat >> pidText >> comm >> state) || state == "Z";
}

// A runner killed outright (SIGKILL, no handler runs) takes its game child with it; the
// directory it could not remove goes at the next runner's start.
TEST_F(RunnerTest, ARunnerKilledOutrightTakesItsGameChildAlong) {
  const std::string scn = write("long.scn", "launch\nwait 80000\n");
  const fs::path tmp = fs::path(dir_) / "tmp";
  fs::create_directories(tmp);
  auto [runner, child] = startRunner(scn, tmp);
  ASSERT_GE(runner, 0);
  ASSERT_GT(child, 0) << "the runner started no game child";
  ASSERT_EQ(kill(runner, SIGKILL), 0);
  ASSERT_EQ(waitpid(runner, nullptr, 0), runner);
  bool ended = false;
  // The child is not ours to wait for, so its end is polled for up to 300 * 10 ms = 3 s. The
  // assignment inside the condition keeps the last answer for the check below.
  for (int i = 0; i < 300 && !(ended = gone(child)); ++i) usleep(10000);
  // Keeps a surviving child from running on after the test has failed.
  if (!ended) kill(child, SIGKILL);
  EXPECT_TRUE(ended) << "the game child outlived its runner";
  // Proves that the killed runner did leave something, without which the emptiness check at the
  // end would show nothing.
  EXPECT_FALSE(fs::is_empty(tmp));
  // The next runner gets the same TMPDIR, where the leftover lies. For the folder to end up empty
  // it must remove that directory as well as its own.
  Result next = runCommand("TMPDIR=" + tmp.string() + " " + TRUCKGAME_BIN + " --quiet --scenes " TRUCK_SOURCE_DIR
                           "/tests/app/fixtures/scenes " + write("quick.scn", "launch\n"));
  EXPECT_EQ(next.exitCode, 0) << next.out;
  EXPECT_TRUE(fs::is_empty(tmp)) << "the killed runner's directory was left behind";
}

}  // namespace

// A session played in the window with real input (xdotool on a virtual display: the
// consent form, the menu path to level 0, driving with turns) and recorded with --record
// replays headless and passes; with one recorded input changed by hand it fails at the
// expectation that pins down where the truck ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "VirtualDisplay.h"
#include "support/RunCommand.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

void pauseFor(double seconds) { std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000))); }

// One recorded session, shared by the tests below (it takes about a minute of real play).
struct Recording {
  std::string skipped;  // why there is none
  fs::path dir, file;
  std::string text, log;
  int exitCode = -1;
};

class Player {
 public:
  explicit Player(std::string display) : display_(std::move(display)) {}
  bool xdo(const std::string& args) const {
    return std::system(("DISPLAY=" + display_ + " xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
  }
  void click(std::pair<int, int> at, double thenWait) const {
    xdo("mousemove " + std::to_string(at.first) + " " + std::to_string(at.second) + " click 1");
    pauseFor(thenWait);
  }
  void hold(const std::string& key, double seconds) const {
    xdo("keydown " + key);
    pauseFor(seconds);
    xdo("keyup " + key);
  }

 private:
  std::string display_;
};

// Plays: accept the consent form, Tap to start, Play, mode 1, level 0, select truck 0,
// day; then drive ahead with a turn right and a turn left, and brake.
void playSession(const Player& p) {
  const std::string menu = "scenes/menu.json";
  p.click({640 - 130, 360 + 80}, 6.0);  // the consent form's Accept; the menu loads behind the bar
  p.click(widgetSpot(menu, "/Canvas/OpeningPanel/StartButton", 0.5f), 3.5);
  p.click(widgetSpot(menu, "/Canvas/MainMenu/PlayButton", 0.5f), 2.0);
  p.click(widgetSpot(menu, "/Canvas/ModeSelection/Mode1Button", 0.3f), 9.5);  // an ad, then 7 s of loading
  p.click(widgetSpot(menu, "/Canvas/LevelPanel1/0", 0.5f), 6.0);
  p.click(widgetSpot(menu, "/Canvas/Garage/SelectButton", 0.5f), 6.0);
  p.click(widgetSpot(menu, "/Canvas/LightingPanel/DayButton", 0.5f), 4.0);
  p.xdo("mousemove 640 200");
  p.xdo("keydown w");
  pauseFor(3.0);
  p.hold("d", 1.5);
  pauseFor(1.0);
  p.hold("a", 1.0);
  p.xdo("keyup w");
  p.hold("space", 1.0);
}

Recording record(const std::string& display) {
  Recording r;
  if (display.empty()) return r.skipped = "no Xvfb here", r;
  if (std::system("command -v xdotool >/dev/null 2>&1") != 0) return r.skipped = "no xdotool here", r;
  r.dir = fs::temp_directory_path() / ("truck-record-" + std::to_string(getpid()));
  fs::remove_all(r.dir);
  fs::create_directories(r.dir);
  r.file = r.dir / "session.scn";
  pid_t pid = fork();
  if (pid == 0) {
    std::string cmd = "cd " + std::string(TRUCK_SOURCE_DIR) + " && DISPLAY=" + display + " SDL_AUDIODRIVER=dummy exec " +
                      TRUCKGAME_BIN + " --window --record " + r.file.string() + " --data-dir " +
                      (r.dir / "data").string() + " > " + (r.dir / "window.log").string() + " 2>&1";
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  Player player(display);
  bool shown = false;
  for (int i = 0; i < 100 && !shown; ++i, pauseFor(0.1)) shown = player.xdo("search --name \"Truck Delivery\"");
  if (shown) playSession(player);
  kill(pid, SIGTERM);  // the window closes as from its close button and writes the file
  int status = 0;
  waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.text = readFile(r.file);
  r.log = readFile(r.dir / "window.log");
  return r;
}

class RecordTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new VirtualDisplay();
    session_ = new Recording(record(display_->name()));
  }
  static void TearDownTestSuite() {
    if (!session_->dir.empty()) fs::remove_all(session_->dir);
    delete session_;
    delete display_;
  }
  void SetUp() override {
    if (!session_->skipped.empty()) GTEST_SKIP() << session_->skipped;
  }
  static CommandResult replay(const fs::path& file) {
    return runCommand("cd " + std::string(TRUCK_SOURCE_DIR) + " && " + TRUCKGAME_BIN + " --quiet " + file.string());
  }
  static inline VirtualDisplay* display_ = nullptr;
  static inline Recording* session_ = nullptr;
};

TEST_F(RecordTest, ASessionInTheWindowReplaysHeadlessAndPasses) {
  const Recording& r = *session_;
  ASSERT_EQ(r.exitCode, 0) << r.log;
  // The session went where it was driven: through the consent form and the menu into the
  // level, steering both ways, and the file ends by checking where the truck stopped.
  for (const char* want : {"consent player true\n", "consent answer accept\n", "press /Canvas/MainMenu/PlayButton\n",
                           "press /Canvas/LightingPanel/DayButton\n", "# scene 2 (gameplay)\n", "key down W\n",
                           "drive 1 1 0\n", "drive 1 -1 0\n", "\nexpect scene 2\n", "expect store CAR_SELECTION_ 0\n"})
    EXPECT_NE(r.text.find(want), std::string::npos) << want << "\n" << r.text.substr(0, 3000);
  EXPECT_TRUE(std::regex_search(r.text, std::regex("\nexpect position GameManager\\.CARS_ALL\\[0\\]|\nexpect position /")))
      << r.text.substr(r.text.size() > 800 ? r.text.size() - 800 : 0);
  CommandResult out = replay(r.file);
  EXPECT_EQ(out.exitCode, 0) << out.out;
  EXPECT_EQ(out.out, "1 passed, 0 failed\n");
}

TEST_F(RecordTest, ChangingOneRecordedInputFailsWhereTheTruckEnded) {
  const Recording& r = *session_;
  ASSERT_EQ(r.exitCode, 0) << r.log;
  // The right turn becomes a left turn: everything before the truck's position still holds.
  std::vector<std::string> text = lines(r.text);
  size_t turn = 0, position = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!turn && text[i] == "drive 1 1 0") turn = i;
    if (text[i].rfind("expect position ", 0) == 0) position = i;
  }
  ASSERT_TRUE(turn && position) << r.text;
  text[turn] = "drive 1 -1 0";
  fs::path changed = r.dir / "changed.scn";
  std::ofstream(changed) << [&] {
    std::string s;
    for (auto& l : text) s += l + "\n";
    return s;
  }();
  CommandResult out = replay(changed);
  EXPECT_EQ(out.exitCode, 1);
  std::string want = "FAIL " + changed.string() + ":" + std::to_string(position + 1) + ": expect position ";
  EXPECT_EQ(out.out.rfind(want, 0), 0u) << "want: " << want << "\n" << out.out;
}

}  // namespace

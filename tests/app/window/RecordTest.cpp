// A session played in the window with real input (xdotool on a virtual display: the
// consent form, the menu path to level 0, driving with turns), recorded with --record and
// closed with SIGTERM, replays headless and passes; with one recorded input changed by
// hand it fails at the expectation that pins down where the truck ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

struct Recording {
  std::string skipped;  // why there is none
  fs::path dir, file;
  std::string text, log;
  std::string played;  // "" or how the session went wrong
  int exitCode = -1;
};

// Plays through xdotool; F9 snapshots of the recording show what has reached the game,
// so a click that came too early (a panel still loading, an ad on screen) is made again.
class Player {
 public:
  Player(std::string display, fs::path log) : display_(std::move(display)), log_(std::move(log)) {}
  bool xdo(const std::string& args) const {
    return std::system(("DISPLAY=" + display_ + " xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
  }
  // Clicks at `at` until the recording shows `line`, for up to `seconds`.
  bool clickUntil(std::pair<int, int> at, const std::string& line, double seconds) const {
    for (double waited = 0; waited < seconds; waited += 1.0) {
      xdo("mousemove " + std::to_string(at.first) + " " + std::to_string(at.second) + " click 1");
      if (waitFor(line, 1.0)) return true;
    }
    return false;
  }
  // Saves the recording so far (F9) until it shows `line`, for up to `seconds`.
  bool waitFor(const std::string& line, double seconds) const {
    for (double waited = 0; waited < seconds; waited += 0.5) {
      size_t saved = count(log(), "Recording saved to ");
      xdo("key F9");
      for (int i = 0; i < 20 && count(log(), "Recording saved to ") == saved; ++i) pauseFor(0.05);
      std::string text = log();
      size_t at = text.rfind("Recording saved to ");
      if (at != std::string::npos) {
        std::string file = text.substr(at + 19, text.find('\n', at) - at - 19);
        if (readFile(file).find("\n" + line + "\n") != std::string::npos) return true;
      }
      pauseFor(0.5);
    }
    return false;
  }
  void hold(const std::string& key, double seconds) const {
    xdo("keydown " + key);
    pauseFor(seconds);
    xdo("keyup " + key);
  }

 private:
  static size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  std::string log() const { return readFile(log_); }
  std::string display_;
  fs::path log_;
};

// Plays: accept the consent form, Tap to start, Play, mode 1, level 0, select truck 0,
// day; then drives ahead with a turn right and a turn left, and brakes. "" or what went wrong.
std::string playSession(const Player& p) {
  const std::string menu = "scenes/menu.json";
  struct Click {
    std::pair<int, int> at;
    std::string line;
  };
  const Click path[] = {
      {{640 - 130, 360 + 80}, "consent answer accept"},  // the consent form's Accept
      {widgetSpot(menu, "/Canvas/OpeningPanel/StartButton", 0.5f), "press /Canvas/OpeningPanel/StartButton"},
      {widgetSpot(menu, "/Canvas/MainMenu/PlayButton", 0.5f), "press /Canvas/MainMenu/PlayButton"},
      {widgetSpot(menu, "/Canvas/ModeSelection/Mode1Button", 0.3f), "press /Canvas/ModeSelection/Mode1Button"},
      {widgetSpot(menu, "/Canvas/LevelPanel1/0", 0.5f), "press /Canvas/LevelPanel1/0"},
      {widgetSpot(menu, "/Canvas/Garage/SelectButton", 0.5f), "press /Canvas/Garage/SelectButton"},
      {widgetSpot(menu, "/Canvas/LightingPanel/DayButton", 0.5f), "press /Canvas/LightingPanel/DayButton"},
  };
  pauseFor(1.0);
  for (const Click& c : path)
    if (!p.clickUntil(c.at, c.line, 30)) return "the session did not get as far as: " + c.line;
  if (!p.waitFor("# scene 2 (gameplay)", 20)) return "the level did not load";
  p.xdo("mousemove 640 200");
  p.xdo("keydown w");
  pauseFor(3.0);
  p.hold("d", 1.5);
  pauseFor(1.0);
  p.hold("a", 1.0);
  p.xdo("keyup w");
  p.hold("space", 1.0);
  return "";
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
  Player player(display, r.dir / "window.log");
  bool shown = false;
  for (int i = 0; i < 100 && !shown; ++i, pauseFor(0.1)) shown = player.xdo("search --name \"Truck Delivery\"");
  r.played = shown ? playSession(player) : "the window did not open";
  kill(pid, SIGTERM);  // the window closes as from its close button and writes the file
  int status = 0;
  bool ended = false;
  for (int i = 0; i < 300 && !ended; ++i, pauseFor(0.1)) ended = waitpid(pid, &status, WNOHANG) == pid;
  if (!ended) {  // a window that does not close fails the test, it does not hang it
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    r.played = "the window did not close within 30 s of SIGTERM";
  }
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.text = readFile(r.file);
  r.log = readFile(r.dir / "window.log");
  return r;
}

CommandResult replay(const fs::path& file) {
  return runCommand("cd " + std::string(TRUCK_SOURCE_DIR) + " && " + TRUCKGAME_BIN + " --quiet " + file.string());
}

// One session (about half a minute of play) serves both halves: the recording replays and
// passes; with its right turn made a left turn by hand, everything before the truck's
// position still holds and the replay fails there.
TEST(RecordTest, ASessionInTheWindowReplaysHeadlessAndAChangedInputFailsWhereTheTruckEnded) {
  VirtualDisplay display;
  Recording r = record(display.name());
  if (!r.skipped.empty()) GTEST_SKIP() << r.skipped;
  struct Cleanup {
    fs::path dir;
    ~Cleanup() { fs::remove_all(dir); }
  } cleanup{r.dir};
  ASSERT_EQ(r.played, "") << r.log;
  ASSERT_EQ(r.exitCode, 0) << r.log;
  for (const char* want : {"consent player true\n", "key down W\n", "drive 1 1 0\n", "drive 1 -1 0\n",
                           "\nexpect scene 2\n", "expect store CAR_SELECTION_ 0\n"})
    EXPECT_NE(r.text.find(want), std::string::npos) << want;
  CommandResult out = replay(r.file);
  EXPECT_EQ(out.exitCode, 0) << out.out;
  EXPECT_EQ(out.out, "1 passed, 0 failed\n");

  std::vector<std::string> text = lines(r.text);
  size_t turn = 0, position = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!turn && text[i] == "drive 1 1 0") turn = i;
    if (text[i].rfind("expect position /Trucks/Truck1 ", 0) == 0) position = i;
  }
  ASSERT_TRUE(turn && position) << r.text.substr(r.text.size() > 1500 ? r.text.size() - 1500 : 0);
  text[turn] = "drive 1 -1 0";
  fs::path changed = r.dir / "changed.scn";
  std::ofstream(changed) << [&] {
    std::string all;
    for (auto& l : text) all += l + "\n";
    return all;
  }();
  out = replay(changed);
  EXPECT_EQ(out.exitCode, 1);
  std::string want = "FAIL " + changed.string() + ":" + std::to_string(position + 1) + ": expect position ";
  EXPECT_EQ(out.out.rfind(want, 0), 0u) << "want: " << want << "\n" << out.out;
}

}  // namespace

// truckgame: plays the game, runs scenario files headless, or checks the scene files.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Runner.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefs.h"

namespace {
void usage() {
  std::fprintf(stderr,
               "usage: truckgame [--game-dir DIR] [--data-dir DIR] [--seed N] [--fps N] [--quiet] [--scenes DIR] [FILE.scn ...]\n"
               "       truckgame --check-scenes\n"
               "       truckgame --check-layout [WALK.scn ...]\n");
}
// Every *.json file directly in dir, by name: build index 0, 1 ... (test fixtures).
std::string sceneList(const std::string& dir, std::vector<std::string>& out) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return "'" + dir + "' is not a directory";
  // A repeated --scenes replaces the earlier list instead of adding to it.
  out.clear();
  // With an error code, a directory that cannot be opened gives an empty iteration rather than an
  // exception, and so ends in the "no .json" message.
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(fs::absolute(e.path()).string());
  // Directory order is unspecified and the place in this list becomes the build index, so it has
  // to be fixed here. The paths compare as text: 10.json comes before 2.json.
  std::sort(out.begin(), out.end());
  if (out.empty()) return "no .json scene files in '" + dir + "'";
  return "";
}

// Takes "--game-dir DIR" out of the command line (every mode honours it); exits on a bad one.
void takeGameDir(int& argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--game-dir") != 0) continue;
    if (i + 1 >= argc) {
      std::fprintf(stderr, "truckgame: --game-dir needs a value\n");
      std::exit(2);
    }
    if (std::string err = GameApp::setGivenBaseDir(argv[i + 1]); !err.empty()) {
      std::fprintf(stderr, "truckgame: --game-dir: %s\n", err.c_str());
      std::exit(2);
    }
    // Closes the gap of two and moves the terminating null of argv along with the rest, as j + 2
    // reaches argc.
    for (int j = i; j + 2 <= argc; ++j) argv[j] = argv[j + 2];
    argc -= 2;
    // The next argument now sits in this slot; stepping back makes the loop look at it, so a
    // repeated --game-dir is taken out too.
    --i;
  }
}
}  // namespace

int main(int argc, char** argv) {
  LocalCrashReporter::installEarly();  // a crash at any stage is reported
  // Has to come before the loop, because some modes below are handed argc and argv whole.
  takeGameDir(argc, argv);
  RunnerOptions opts;
  std::vector<std::string> files;
  bool check = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on to the value, so the loop does not read it again as a file name. Call it once per
    // option.
    auto needValue = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "truckgame: %s needs a value\n", what);
        std::exit(2);
      }
      return argv[++i];
    };
    auto number = [&](const std::string& text, const char* what, long long lo, long long hi) -> long long {
      char* end = nullptr;
      long long v = std::strtoll(text.c_str(), &end, 10);
      // The end check refuses trailing text such as "12x". A number too big for strtoll comes back
      // as the largest long long, which lies above each limit used here and is refused by the
      // range test.
      if (text.empty() || *end != '\0' || v < lo || v > hi) {
        std::fprintf(stderr, "truckgame: %s expects a whole number from %lld to %lld, got '%s'\n", what, lo, hi,
                     text.c_str());
        std::exit(2);
      }
      return v;
    };
    if (a == "--data-dir") opts.dataDir = needValue("--data-dir");
    else if (a == "--seed") opts.seed = static_cast<uint64_t>(number(needValue("--seed"), "--seed", 0, 1LL << 62));
    else if (a == "--fps") opts.fps = static_cast<int>(number(needValue("--fps"), "--fps", 1, 1000));
    else if (a == "--quiet") opts.quiet = true;
    else if (a == "--scenes") {
      std::string err = sceneList(needValue("--scenes"), opts.sceneFiles);
      if (!err.empty()) {
        std::fprintf(stderr, "truckgame: --scenes: %s\n", err.c_str());
        return 2;
      }
    }
    else if (a == "--check-scenes") check = true;
    else if (a == "--check-layout") {  // overlaps, off-screen widgets, banners, contrast (app/screen/LayoutCheck.h)
      int checkLayoutMain(int argc, char** argv);
      return checkLayoutMain(argc, argv);
    }
    else if (a == "--notifications") {  // lists the scheduled reminders (app/commands/NotificationsList.cpp)
      int listNotifications(int argc, char** argv);
      return listNotifications(argc, argv);
    }
    else if (a == "--window" || a == "--has-window" || a == "--screenshot" || a == "--bench-frames") {
      // Whatever opts gathered so far is dropped here; desktopMain gets the arguments from the
      // start.
      int desktopMain(int argc, char** argv);  // the window takes the whole command line (app/window/Desktop.h)
      return desktopMain(argc, argv);
    }
    else if (a == "--help" || a == "-h") { usage(); return 0; }
    else if (a.size() > 2 && a.rfind("--", 0) == 0) {
      std::fprintf(stderr, "truckgame: unknown option '%s'\n", a.c_str());
      usage();
      return 2;
    } else files.push_back(a);
  }
  std::string base = GameApp::findBaseDir();
  // Checking wins over scenario files named on the same command line, and a result other than 0
  // becomes exit status 1.
  if (check) return GameApp::checkScenes(base) == 0 ? 0 : 1;
  opts.baseDir = base;
  if (!files.empty()) return runScenarioFiles(files, opts);
  return playHeadless(opts);
}

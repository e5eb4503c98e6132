/*
 * Finds the game's folder, sets up the engine from the options and opens the store with the
 * services that depend on it. startPlay ties these together: it configures the engine first, then
 * hands the loop a callback that opens the store and runs the frontend's part. checkScenes needs
 * only the scene loader and the same scene list, so it works without a store.
 */
#include "app/GameApp.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/analytics/LocalAnalytics.h"
#include "platform/core/Debug.h"
#include "platform/core/Files.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/ProcessState.h"
#include "platform/frontend/FrameLoop.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveSchema.h"

#ifndef TRUCK_SOURCE_DIR
#define TRUCK_SOURCE_DIR "."
#endif

namespace {
const Engine::SceneEntry kScenes[] = {
    {"startup", "scenes/startup.json"},
    {"menu", "scenes/menu.json"},
    {"gameplay", "scenes/gameplay.json"},
};
}

namespace GameApp {

namespace {
std::string& givenBaseDir() {
  static std::string dir;
  return dir;
}
bool holdsScenes(const std::filesystem::path& dir) {
  // The error code overload makes a missing or unreadable folder count as false instead of
  // throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "scenes/startup.json", ec);
}
}  // namespace

std::string setGivenBaseDir(const std::string& dir) {
  if (!holdsScenes(dir)) return "'" + dir + "' holds no scenes/startup.json";
  // Stored as an absolute path so that a later change of working directory cannot redirect it. A
  // rejected folder leaves the earlier choice in place.
  givenBaseDir() = std::filesystem::absolute(dir).lexically_normal().string();
  return "";
}

std::string findBaseDir() {
  namespace fs = std::filesystem;
  if (!givenBaseDir().empty()) return givenBaseDir();
#ifdef __EMSCRIPTEN__
  if (holdsScenes("/")) return "/";  // the page's files, preloaded at the root
#else
  std::error_code ec;
  // Where this link cannot be read, ec is set and the search falls through to the source tree. For
  // a program at /x/build/truckgame the folders tried are /x/build, then /x.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec)
    for (const fs::path& dir : {exe.parent_path(), exe.parent_path().parent_path()})
      if (holdsScenes(dir)) return dir.string();
#endif
  return TRUCK_SOURCE_DIR;
}

void resetProcessState() {
  Engine::reset();
  Device::reset();
  Input::reset();
  Log::get().clear();
  ProcessState::resetAll();
}

void configureEngine(const GameOptions& o) {
  SceneLoader::setBaseDir(o.baseDir);
  Random::InitState(o.seed);
  Engine& e = Engine::get();
  e.setBuildScenes({std::begin(kScenes), std::end(kScenes)});
  e.setSceneBuilder([](const std::string& file, Scene& into) { return SceneLoader::loadFile(file, into); });
}

std::string openPlayServices(const std::string& dataDir) {
  // The player's folder and files are theirs alone, also those an older version left open
  // to others; the store says it when the folder cannot be made.
  if (files::privateDir(dataDir).empty())
    if (std::string err = LocalCrashReporter::recordCrashesIn(dataDir); !err.empty())
      Debug::LogWarning("Crashes are not recorded: " + err);
  // A store that fails to open ends the start-up here, before the save and consent steps that
  // follow it; a failed crash recorder only logs a warning.
  if (std::string err = Store::open(dataDir); !err.empty()) return err;
  Save::storeOpened();
  ads::SimulatedConsent::get().open(dataDir);
  // Local wall time as seconds since the epoch: what reminders are scheduled against.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff is the zone's offset east of UTC in seconds, so at UTC+2 the result is 7200 above
  // the epoch time.
  Device::get().launchLocalTime = static_cast<int64_t>(now) + local.tm_gmtoff;
  return "";
}

std::string startPlay(FrameLoop& loop, const GameOptions& o, int scene, const std::function<std::string()>& ready) {
  configureEngine(o);
  return loop.start(
      [&] {
        std::string err = openPlayServices(o.dataDir);
        // An empty ready is skipped, and so is a given one when the store has already failed.
        if (err.empty() && ready) err = ready();
        return err;
      },
      scene);
}

int checkScenes(const std::string& baseDir) {
  SceneLoader::setBaseDir(baseDir);
  int failures = 0;
  for (auto& s : kScenes) {
    // A new scene for each file keeps one file's objects out of the next check.
    Scene scratch;
    std::string err = SceneLoader::loadFile(s.file, scratch);
    if (err.empty()) {
      std::printf("ok    %s\n", s.file.c_str());
    } else {
      std::printf("ERROR %s\n", err.c_str());
      ++failures;
    }
  }
  return failures;
}

}  // namespace GameApp

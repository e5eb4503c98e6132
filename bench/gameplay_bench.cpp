// The real gameplay scene (`./run bench`): level 0 loaded from the shipped scene files, the
// truck driven with the throttle down, one frame at a time as in headless play. Besides the
// frame time it counts heap allocations per frame, which should be none once the level runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "MenuManager.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/ProcessState.h"
#include "platform/input/Input.h"
#include "platform/render/DrawList.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/vehicle/VehicleControls.h"

#include "support/AllocationCounter.h"


namespace {

constexpr double kFrame = 1.0 / 60;

// A fresh process with the game's build of scenes and a store in a temporary directory.
class GameplayWorld {
 public:
  explicit GameplayWorld(benchmark::State& state) {
    Engine::reset();
    Input::reset();
    ProcessState::resetAll();
    Log::get().setEcho(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "gameplay-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir_ = tmpl;
    std::string err = dir_.empty() ? "cannot make a temporary directory" : Store::open(dir_);
    SceneLoader::setBaseDir(TRUCK_SOURCE_DIR);
    Engine& e = Engine::get();
    e.setBuildScenes({{"startup", "scenes/startup.json"}, {"menu", "scenes/menu.json"}, {"gameplay", "scenes/gameplay.json"}});
    e.setSceneBuilder([](const std::string& file, Scene& into) { return SceneLoader::loadFile(file, into); });
    MenuManager::LEVELSELECTION_NO = 0;
    if (err.empty()) err = e.loadSceneNow(2);
    if (!err.empty()) state.SkipWithError(err.c_str());
    ok_ = err.empty();
  }
  ~GameplayWorld() {
    Engine::reset();
    Store::close();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  bool ok() const { return ok_; }

 private:
  std::string dir_;
  bool ok_ = false;
};

void BM_LevelZeroFrame(benchmark::State& state) {
  GameplayWorld world(state);
  if (!world.ok()) return;
  Engine& e = Engine::get();
  for (int i = 0; i < 600; ++i) e.runFrame(kFrame);  // past the intro: the truck is under control
  VehicleControls::setInput(1, 0, 0);
  for (int i = 0; i < 120; ++i) e.runFrame(kFrame);
  bench_support::countAllocationsPerFrame(state, [&] { e.runFrame(kFrame); });
}
// What the window's renderer gathers from the scene each frame, once the list is warm:
// the items of level 0 with its surroundings, and no heap allocation.
void BM_DrawListGather(benchmark::State& state) {
  GameplayWorld world(state);
  if (!world.ok()) return;
  Engine& e = Engine::get();
  for (int i = 0; i < 600; ++i) e.runFrame(kFrame);
  DrawList list;
  list.gather();
  bench_support::countAllocationsPerFrame(state, [&] {
    list.gather();
    benchmark::DoNotOptimize(list.items.data());
  });
  state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_DrawListGather)->Unit(benchmark::kMicrosecond);

// A minute of play at 60 frames per second: the truck reaches the finish within it.
BENCHMARK(BM_LevelZeroFrame)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

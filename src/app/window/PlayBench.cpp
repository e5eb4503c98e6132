#include "app/window/PlayBench.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "MenuManager.h"
#include "app/ScenarioApi.h"
#include "app/window/AllocProbe.h"
#include "app/screen/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/frontend/FrameLoop.h"
#include "platform/render/RearView.h"
#include "platform/route/Autopilot.h"
#include "platform/route/Guidance.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/VehicleControls.h"

namespace {

constexpr float kCruiseKmh = 50;
constexpr int kMaxHandOverFrames = 60 * 40;  // a level not driving after 40 s of play is a fault
constexpr int kTimedEvery = 8;               // every 8th frame finishes each pass to time it
constexpr int kSettleFrames = 60;            // allocations count from here on: the steady frames

template <class Fn>
void forEachActive(Fn&& fn) {
  auto visit = [&](auto& self, GameObject& go) -> void {
    if (!go.activeInHierarchy()) return;
    fn(go);
    for (auto& ch : go.children()) self(self, *ch);
  };
  for (GameObject* root : Engine::get().allRoots())
    if (root) visit(visit, *root);
}

// Ends every intro playing now, as the level's skip button does.
void skipIntros() {
  forEachActive([](GameObject& go) {
    for (auto& c : go.components()) {
      const TypeInfo* t = c->isDestroyed() ? nullptr : Registry::get().typeOf(*c);
      if (const MethodInfo* m = t ? t->findMethod("SkipCutScene") : nullptr) (void)m->invoke(*c, Value{});
    }
  });
}

// Opens every rear view, as the level's Mirror button does; true when there was one.
bool openRearViews() {
  bool any = false;
  auto visit = [&](auto& self, GameObject& go) -> void {
    if (go.GetComponent<RearView>()) {
      go.SetActive(true);
      any = true;
    }
    for (auto& ch : go.children()) self(self, *ch);
  };
  for (GameObject* root : Engine::get().allRoots())
    if (root) visit(visit, *root);
  return any;
}

// One step of the hand-over: a driver on foot is set down at what his stage walks to.
// True once the truck is the player's to drive (no walk left, no fade over the screen).
bool handOver() {
  ObjectiveStage* stage = RouteGuide::currentStage();
  if (stage && stage->walking) {
    if (GameObject* driver = RouteGuide::subject(stage); driver && stage->target) {
      driver->transform().setPosition(stage->target->transform().position());
      for (auto& hook : scenarioTeleportHooks()) hook(*driver);
    }
    return false;
  }
  return VehicleControls::activeTruck() && !FadeCaption::anyFadeShown() && Route::live();
}

double percentile(std::vector<double> sorted, double p) {
  std::sort(sorted.begin(), sorted.end());
  return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * sorted.size()))];
}

}  // namespace

// The game counts no allocations; build/window_allocs has the counting ones (AllocProbe.h).
__attribute__((weak)) bool allocProbeAvailable() { return false; }
__attribute__((weak)) void allocProbeStart() {}
__attribute__((weak)) AllocCounts allocProbeCounts() { return {}; }
__attribute__((weak)) AllocCounts allocProbeStop() { return {}; }

void seedBenchLighting(bool night) { PlayerPrefs::SetInt(MenuManager::skyboxPrefKeyMirror, night ? 0 : 1); }

int runPlayBench(GameWindow& w, FrameLoop& loop, const PlayBenchOptions& o) {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  auto ms = [freq](Uint64 from, Uint64 to) { return (to - from) * 1000.0 / freq; };
  bool running = true;
  auto frame = [&] {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) w.handle(ev);
    running = loop.frame(1.0 / 60, false);
  };
  // Until the truck is handed over: the intro skipped, the driver brought to the truck.
  int warm = 0;
  for (bool driving = false; !driving && running; ++warm) {
    if (warm >= kMaxHandOverFrames) {
      std::fprintf(stderr, "truckgame: --bench-frames: level %d did not hand the truck over within %d s of play\n",
                   o.level, kMaxHandOverFrames / 60);
      return 1;
    }
    frame();
    w.present();
    if (warm == 1) skipIntros();
    driving = warm > 1 && handOver();
  }
  Autopilot::engage(kCruiseKmh);
  bool mirrorOpen = false;
  std::vector<double> frames, sceneMs, viewMs;  // --mirror: the 3D frame (rear view included) and the rear view
  frames.reserve(o.frames);  // no allocations of the benchmark's own among the frame's
  sceneMs.reserve(o.frames);
  viewMs.reserve(o.frames);
  double timedScene = 0, timedUi = 0, timedSwap = 0, timedAll = 0;
  float topSpeed = 0;
  Uint64 start = SDL_GetPerformanceCounter();
  const int settle = o.frames > 2 * kSettleFrames ? kSettleFrames : 0;
  int counted = 0, oursIn = 0;  // frames counted, and those in which our code allocated
  long oursBefore = 0;
  for (int i = 0; i < o.frames && running; ++i) {
    if (i == settle) allocProbeStart();
    counted += i >= settle;
    bool timed = o.mirror || i % kTimedEvery == kTimedEvery - 1;
    w.timePasses(timed);
    if (o.mirror && !mirrorOpen) mirrorOpen = openRearViews();
    Uint64 a = SDL_GetPerformanceCounter();
    frame();
    Uint64 b = SDL_GetPerformanceCounter();
    w.present();
    Uint64 c = SDL_GetPerformanceCounter();
    GameWindow::PassTimes t = w.passTimes();
    if (timed) {
      timedScene += t.scene;
      timedUi += t.interface;
      timedSwap += ms(b, c);
      timedAll += ms(a, c);
    }
    if (!timed || o.mirror) frames.push_back(ms(a, c));
    if (t.views > 0) {
      sceneMs.push_back(t.scene + t.views);
      viewMs.push_back(t.views);
    }
    if (i >= settle) {
      long ours = allocProbeCounts().ours;
      oursIn += ours > oursBefore;
      oursBefore = ours;
    }
    if (TruckController* tr = VehicleControls::activeTruck()) topSpeed = std::max(topSpeed, std::fabs(tr->speedKmh()));
  }
  AllocCounts allocs = allocProbeStop();
  double total = ms(start, SDL_GetPerformanceCounter()) / 1000;
  w.timePasses(false);
  if (frames.empty()) return 1;
  auto share = [&](double part) { return timedAll > 0 ? 100 * part / timedAll : 0.0; };
  std::printf("bench: level %d by %s, %zu frames at %dx%d in %.2f s (after %d frames of hand-over): %.1f fps; "
              "frame ms p50 %.2f, p99 %.2f, max %.2f; of a timed frame 3D pass %.0f%%, interface %.0f%%, swap %.0f%%, "
              "the rest %.0f%%; %d draw calls (3D) and %d (interface); render scale %.2f; truck top speed %.0f km/h",
              o.level, o.night ? "night" : "day", frames.size(), w.width(), w.height(), total, warm,
              o.frames / total, percentile(frames, 0.5), percentile(frames, 0.99), percentile(frames, 1.0),
              share(timedScene), share(timedUi), share(timedSwap), share(timedAll - timedScene - timedUi - timedSwap),
              w.drawCalls(), w.interfaceDrawCalls(), w.renderScale(), topSpeed);
  if (allocProbeAvailable() && counted > 0) {
    double n = counted;
    std::printf("; heap allocations per frame over the last %d frames: our code %.2f (all of them in %d of the frames), "
                "the graphics driver %.2f, other libraries %.2f",
                counted, allocs.ours / n, oursIn, allocs.driver / n, allocs.other / n);
  }
  if (!viewMs.empty())  // each pass timed from an idle pipeline to the end of its drawing
    std::printf("; rear view open in %zu frames: 3D frame p50 %.2f ms, of which the rear view p50 %.2f ms",
                viewMs.size(), percentile(sceneMs, 0.5), percentile(viewMs, 0.5));
  std::printf("\n");
  return 0;
}

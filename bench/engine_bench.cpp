// Engine benchmarks (`./run bench`). Each benchmark sets up and tears down its own world.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/store/PlayerPrefs.h"

#include "support/AllocationCounter.h"


namespace {

// ---- Frames ----

// A script with an empty per-frame step.
class Idle : public Behaviour {
 public:
  void Update() override {}
};

class LongWaiter : public Behaviour {
 public:
  Routine Wait() { co_await WaitForSeconds{1e9}; }
};

constexpr double kFrame = 1.0 / 60;

// One frame with N behaviours whose per-frame step does (almost) nothing.
void BM_IdleBehaviours(benchmark::State& state) {
  Engine::reset();
  for (int64_t i = 0; i < state.range(0); ++i) GameObject::Create("Idle")->AddComponent<Idle>();
  Engine& e = Engine::get();
  e.runFrame(kFrame);
  for (auto _ : state) e.runFrame(kFrame);
  Engine::reset();
}
BENCHMARK(BM_IdleBehaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

// An empty frame, and one with N routines on long waits: the difference is what waiting costs.
void BM_EmptyFrame(benchmark::State& state) {
  Engine::reset();
  Engine& e = Engine::get();
  e.runFrame(kFrame);
  for (auto _ : state) e.runFrame(kFrame);
  Engine::reset();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_WaitingRoutines(benchmark::State& state) {
  Engine::reset();
  for (int64_t i = 0; i < state.range(0); ++i) {
    auto* w = GameObject::Create("Waiter")->AddComponent<LongWaiter>();
    w->StartCoroutine(w->Wait());
  }
  Engine& e = Engine::get();
  e.runFrame(kFrame);
  for (auto _ : state) e.runFrame(kFrame);
  Engine::reset();
}
BENCHMARK(BM_WaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Steady-state frames (idle scripts, waiting routines) should allocate nothing.
void BM_FrameAllocations(benchmark::State& state) {
  Engine::reset();
  for (int i = 0; i < 1000; ++i) {
    GameObject::Create("Idle")->AddComponent<Idle>();
    auto* w = GameObject::Create("Waiter")->AddComponent<LongWaiter>();
    w->StartCoroutine(w->Wait());
  }
  Engine& e = Engine::get();
  for (int i = 0; i < 3; ++i) e.runFrame(kFrame);
  bench_support::countAllocationsPerFrame(state, [&] { e.runFrame(kFrame); });
  Engine::reset();
}
BENCHMARK(BM_FrameAllocations)->Unit(benchmark::kMicrosecond);

// ---- Save store ----

// A store in a fresh temporary directory, removed again at the end of the benchmark.
class BenchStore {
 public:
  explicit BenchStore(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "store-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir_ = tmpl;
    std::string err = dir_.empty() ? "cannot make a temporary directory" : Store::open(dir_);
    if (!err.empty()) state.SkipWithError(err.c_str());
  }
  ~BenchStore() {
    Store::close();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  bool ok() const { return Store::isOpen(); }

 private:
  std::string dir_;
};

// The menu reads "score" three times a frame: one read from memory.
void BM_StoreRead(benchmark::State& state) {
  BenchStore store(state);
  if (!store.ok()) return;
  for (int i = 0; i < 40; ++i) PlayerPrefs::SetInt("Truck" + std::to_string(i) + "BUSS_IS_UNLOCK", i % 2);
  PlayerPrefs::SetInt("score", 1500);
  const std::string key = "score";
  for (auto _ : state) benchmark::DoNotOptimize(PlayerPrefs::GetInt(key));
}
BENCHMARK(BM_StoreRead);

// One SetInt per iteration, each committed to the database on this thread (the log is folded
// back on the store's own thread). Besides the mean per repetition, the counters give the
// median, 99th and 99.9th percentiles and the maximum of single writes.
void BM_StoreWrite(benchmark::State& state) {
  BenchStore store(state);
  if (!store.ok()) return;
  std::vector<double> micros;
  micros.reserve(1 << 20);
  int value = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    PlayerPrefs::SetInt("score", ++value);  // a new value each time: every write is real
    auto t1 = std::chrono::steady_clock::now();
    if (micros.size() < micros.capacity()) micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  if (micros.empty()) return;
  auto at = [&](double q) {
    auto nth = micros.begin() + static_cast<long>(q * static_cast<double>(micros.size() - 1));
    std::nth_element(micros.begin(), nth, micros.end());
    return *nth;
  };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["p99.9_us"] = at(0.999);
  state.counters["max_us"] = *std::max_element(micros.begin(), micros.end());
  state.counters["over_1ms"] =
      static_cast<double>(std::count_if(micros.begin(), micros.end(), [](double us) { return us > 1000; }));
  state.counters["writes"] = static_cast<double>(micros.size());
}
BENCHMARK(BM_StoreWrite)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// What Save() costs the calling thread during play: a write, then a Save, as the menu does
// when a setting changes (the fold and its syncs run on the store's own thread).
void BM_StoreSave(benchmark::State& state) {
  BenchStore store(state);
  if (!store.ok()) return;
  std::vector<double> micros;
  int value = 0;
  for (auto _ : state) {
    PlayerPrefs::SetInt("SkyBox", ++value);
    auto t0 = std::chrono::steady_clock::now();
    PlayerPrefs::Save();
    auto t1 = std::chrono::steady_clock::now();
    if (micros.size() < 100000) micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  auto at = [&](double q) { return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))]; };
  state.counters["median_us"] = at(0.5);
  state.counters["p99_us"] = at(0.99);
  state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

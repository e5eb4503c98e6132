// Level-scripting benchmarks (`./run bench`): many path followers in one frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "MovingPath.h"
#include "walkingpath.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every allocation of this program, so a frame can show it allocates nothing.
// (The replaced pair is malloc and free on both sides, which the compiler cannot see.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kFollowers = 10000;
constexpr int kPaths = 100;
constexpr int kPointsPerPath = 8;

// kPaths looping paths of kPointsPerPath markers, each followed by kFollowers / kPaths walkers.
std::vector<MovingPath*> buildWorld() {
  Engine::reset();
  std::vector<MovingPath*> followers;
  followers.reserve(kFollowers);
  for (int p = 0; p < kPaths; ++p) {
    GameObject* pathObject = GameObject::Create("Path" + std::to_string(p));
    pathObject->SetActive(false);
    const float ox = static_cast<float>(p % 10) * 50.0f, oz = static_cast<float>(p / 10) * 50.0f;
    for (int i = 0; i < kPointsPerPath; ++i) {
      const float a = static_cast<float>(i) * Mathf::PI * 2 / kPointsPerPath;
      GameObject* marker = GameObject::Create("m" + std::to_string(i), pathObject);
      marker->transform().setPosition({ox + 20 * std::cos(a), 0, oz + 20 * std::sin(a)});
    }
    auto* path = pathObject->AddComponent<walkingpath>();
    pathObject->SetActive(true);
    for (int k = 0; k < kFollowers / kPaths; ++k) {
      GameObject* walker = GameObject::Create("Walker");
      walker->transform().setPosition({ox + static_cast<float>(k % 7), 0, oz + static_cast<float>(k % 5)});
      auto* f = walker->AddComponent<MovingPath>();
      f->PathFollow = path;
      f->speed = 3.0f + static_cast<float>(k % 4);
      f->currentWayPointID = k % kPointsPerPath;
      followers.push_back(f);
    }
  }
  Engine::get().runFrame(1.0 / 60);  // the Starts and first steps
  return followers;
}

// One frame of the engine with 10,000 followers (target: at most 2 ms).
void BM_TenThousandFollowersOneFrame(benchmark::State& state) {
  std::vector<MovingPath*> followers = buildWorld();
  for (auto _ : state) Engine::get().runFrame(1.0 / 60);

  // The followers' own steps, counted alone: they allocate nothing.
  const long before = g_allocations.load();
  for (MovingPath* f : followers) f->Update();
  state.counters["follower_allocs_per_frame"] = static_cast<double>(g_allocations.load() - before);
  state.counters["followers"] = kFollowers;
  Engine::reset();
}
BENCHMARK(BM_TenThousandFollowersOneFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

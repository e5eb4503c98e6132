#pragma once
// Heap allocations, counted for the benchmarks that report allocations per frame. The
// global operators are replaced here, so include this header in exactly one source file of
// a benchmark program. They pair malloc with free, which the compiler cannot see across the
// replacement.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench_support {
inline size_t gAllocations = 0;

// Runs `frame` once per benchmark iteration and reports the heap allocations it made, per frame.
template <class Frame>
void countAllocationsPerFrame(benchmark::State& state, Frame&& frame) {
  size_t frames = 0, before = gAllocations;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(gAllocations - before) / static_cast<double>(frames);
}
}  // namespace bench_support

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++bench_support::gAllocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

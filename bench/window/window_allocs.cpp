// build/window_allocs: the game's window with every heap allocation counted, for the frame
// benchmark: `window_allocs --bench-frames N --level L [--night]` prints the windowed frame's
// allocations, those of our own code apart from the graphics driver's.
//
// malloc, calloc and realloc are interposed in this program (and only here): each call made
// while counting walks its own call stack, and the innermost frame outside the C and C++
// runtimes says whose allocation it is: this executable's code (the game, the engine, Dear
// ImGui), the driver's (Mesa's libraries, LLVM, X), or another library's.
#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstddef>
#include <cstring>

#include "app/desktop/AllocProbe.h"
#include "app/desktop/Desktop.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
}

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gOurs{0}, gDriver{0}, gOther{0};
thread_local bool tInside = false;  // an allocation made while looking at one is not counted

bool runtime(const char* lib) {
  for (const char* r : {"libc.so", "libstdc++", "libgcc_s", "ld-linux", "libm.so"})
    if (std::strstr(lib, r)) return true;
  return false;
}
bool driver(const char* lib) {
  for (const char* d : {"dri", "libGL", "libglapi", "libLLVM", "libX", "libxcb", "libdrm", "libgallium", "libEGL", "libz", "libexpat"})
    if (std::strstr(lib, d)) return true;
  return false;
}

void note() {
  if (!gCounting.load(std::memory_order_relaxed) || tInside) return;
  tInside = true;
  void* frames[48];
  int n = backtrace(frames, 48);
  static const void* self = [] {
    Dl_info me{};
    dladdr(reinterpret_cast<void*>(&note), &me);
    return me.dli_fbase;
  }();
  std::atomic<long>* into = &gOther;
  for (int i = 1; i < n; ++i) {  // frame 0 is this function
    Dl_info info{};
    if (!dladdr(frames[i], &info) || !info.dli_fname) continue;
    if (info.dli_fbase == self) {
      into = &gOurs;
      break;
    }
    if (runtime(info.dli_fname)) continue;
    into = driver(info.dli_fname) ? &gDriver : &gOther;
    break;
  }
  into->fetch_add(1, std::memory_order_relaxed);
  tInside = false;
}

}  // namespace

extern "C" {
void* malloc(size_t n) {
  note();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  note();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  note();
  return __libc_realloc(p, n);
}
}

bool allocProbeAvailable() { return true; }

void allocProbeStart() {
  void* warm[4];
  backtrace(warm, 4);  // the unwinder loads itself (and allocates) on its first use
  gOurs = gDriver = gOther = 0;
  gCounting = true;
}

AllocCounts allocProbeStop() {
  gCounting = false;
  return {gOurs.load(), gDriver.load(), gOther.load()};
}

int main(int argc, char** argv) { return desktopMain(argc, argv); }

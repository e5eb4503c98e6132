// build/window_allocs: the game's window with every heap allocation counted, for the frame
// benchmark: `window_allocs --bench-frames N --level L [--night] [--sites]` prints the
// allocations of a steady windowed frame, those of our own code apart from the graphics
// driver's. --sites also lists, on stderr, where in our code the counted ones were made
// (offsets into this program, for `addr2line -Cfpe build/window_allocs`).
//
// malloc, calloc, realloc and the aligned forms are interposed in this program (and only
// here). Each call made while counting walks its own call stack, and the innermost frame
// outside the counter itself and the C and C++ runtimes says whose allocation it is: this
// executable's code (the game, the engine, Dear ImGui), the driver's (Mesa's libraries, LLVM,
// X), or another library's. The counter's own code sits in a section of its own, so its
// frames are told apart by address whatever the compiler inlined; what the stack walk
// itself allocates is not counted (a thread-local flag), and the bookkeeping allocates
// nothing.
#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/window/AllocProbe.h"
#include "app/window/Desktop.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
// The linker's bounds of the counter's own code (section "alloc_probe").
extern const char __start_alloc_probe[];
extern const char __stop_alloc_probe[];
}

#define PROBE_CODE __attribute__((section("alloc_probe"), noinline))

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gOurs{0}, gDriver{0}, gOther{0};
thread_local bool tInside = false;

// Where our code allocated: a fixed table (the counter must not allocate), offsets into
// this program of the innermost frame of ours, with how often.
struct Site {
  uintptr_t offset = 0;
  long count = 0;
};
constexpr int kSites = 128;
Site gSites[kSites];
std::atomic_flag gSitesLock = ATOMIC_FLAG_INIT;
bool gRecordSites = false;

bool inProbe(const void* pc) {
  auto* p = static_cast<const char*>(pc);
  return p >= __start_alloc_probe && p < __stop_alloc_probe;
}
bool runtime(const char* lib) {
  for (const char* r : {"libc.so", "libstdc++", "libgcc_s", "ld-linux", "libm.so"})
    if (std::strstr(lib, r)) return true;
  return false;
}
bool driver(const char* lib) {
  for (const char* d : {"dri", "libGL", "libOpenGL", "libglapi", "libLLVM", "libX", "libxcb", "libdrm", "libgallium",
                        "libEGL", "libgbm", "libz", "libexpat", "libzstd", "libelf", "libwayland"})
    if (std::strstr(lib, d)) return true;
  return false;
}

void recordSite(uintptr_t offset) {
  while (gSitesLock.test_and_set(std::memory_order_acquire)) {
  }
  for (Site& s : gSites)
    if (s.count == 0 || s.offset == offset) {
      s.offset = offset;
      ++s.count;
      break;
    }  // a full table drops new sites: the count above still has them
  gSitesLock.clear(std::memory_order_release);
}

PROBE_CODE void note() {
  if (!gCounting.load(std::memory_order_relaxed) || tInside) return;
  tInside = true;
  static const void* self = [] {
    Dl_info me{};
    dladdr(reinterpret_cast<void*>(&recordSite), &me);
    return me.dli_fbase;
  }();
  void* frames[64];
  int n = backtrace(frames, 64);
  std::atomic<long>* into = &gOther;
  for (int i = 0; i < n; ++i) {
    if (inProbe(frames[i])) continue;
    Dl_info info{};
    if (!dladdr(frames[i], &info) || !info.dli_fname) continue;  // generated code (shaders): look further out
    if (info.dli_fbase == self) {
      into = &gOurs;
      if (gRecordSites) recordSite(reinterpret_cast<uintptr_t>(frames[i]) - reinterpret_cast<uintptr_t>(self) - 1);  // the call, not its return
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
PROBE_CODE void* malloc(size_t n) {
  note();
  return __libc_malloc(n);
}
PROBE_CODE void* calloc(size_t n, size_t size) {
  note();
  return __libc_calloc(n, size);
}
PROBE_CODE void* realloc(void* p, size_t n) {
  note();
  return __libc_realloc(p, n);
}
PROBE_CODE void* memalign(size_t align, size_t n) {
  note();
  return __libc_memalign(align, n);
}
PROBE_CODE void* aligned_alloc(size_t align, size_t n) {
  note();
  return __libc_memalign(align, n);
}
PROBE_CODE int posix_memalign(void** out, size_t align, size_t n) {
  if (align < sizeof(void*) || (align & (align - 1)) != 0) return 22;  // EINVAL
  note();
  void* p = __libc_memalign(align, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}

bool allocProbeAvailable() { return true; }

void allocProbeStart() {
  void* warm[4];
  backtrace(warm, 4);  // the unwinder loads itself (and allocates) on its first use
  gOurs = gDriver = gOther = 0;
  gCounting = true;
}

AllocCounts allocProbeCounts() { return {gOurs.load(), gDriver.load(), gOther.load()}; }

AllocCounts allocProbeStop() {
  gCounting = false;
  return {gOurs.load(), gDriver.load(), gOther.load()};
}

int main(int argc, char** argv) {
  int kept = 0;
  for (int i = 0; i < argc; ++i)  // --sites is this program's own; the rest is the game's
    if (std::string_view(argv[i]) == "--sites") gRecordSites = true;
    else argv[kept++] = argv[i];
  argv[kept] = nullptr;
  int rc = desktopMain(kept, argv);
  if (gRecordSites) {
    std::fprintf(stderr, "allocations of our code by site (addr2line -Cfpe %s OFFSET):\n", argv[0]);
    for (const Site& s : gSites)
      if (s.count > 0) std::fprintf(stderr, "  0x%lx %ld\n", static_cast<unsigned long>(s.offset), s.count);
  }
  return rc;
}

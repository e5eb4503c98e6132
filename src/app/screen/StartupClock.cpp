/*
 * Records when startup phases are first reached, counted from the process's start, and joins them
 * into one line. Marks hold absolute times in call order; the report prints each as the step since
 * the one before, then the last one's total.
 */
#include "app/screen/StartupClock.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace {
struct Mark {
  // Kept as a pointer, not copied, so the text must outlive the list.
  const char* phase;
  double at;
};
std::vector<Mark>& marks() {
  static std::vector<Mark> m;
  return m;
}
}  // namespace

namespace startup_clock {

double msSinceProcessStart() {
  // Field 22 of /proc/self/stat: the start time in clock ticks after boot.
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (!f) return -1;
  char buf[1024];
  size_t n = std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  buf[n] = '\0';
  const char* p = std::strrchr(buf, ')');  // the command's name may hold spaces and brackets
  // From the bracket that ends field 2, 20 steps lead to the space before field 22.
  for (int field = 2; p && field < 22; ++field) p = std::strchr(p + 1, ' ');
  unsigned long long start = 0;
  long ticks = sysconf(_SC_CLK_TCK);
  if (!p || ticks <= 0 || std::sscanf(p + 1, "%llu", &start) != 1) return -1;
  timespec now{};
  if (clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  // At 100 ticks a second, a start of 5000 is 50 s after boot; at 50.25 s this gives 250.
  return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - static_cast<double>(start) / ticks) * 1000;
}

void mark(const char* phase) {
  for (const Mark& m : marks())
    if (m.phase == phase || std::strcmp(m.phase, phase) == 0) return;
  marks().push_back({phase, msSinceProcessStart()});
}

std::string report() {
  std::string out;
  double before = 0;
  char buf[160];
  for (const Mark& m : marks()) {
    std::snprintf(buf, sizeof buf, "%s%s %.0f ms", out.empty() ? "" : ", ", m.phase, m.at - before);
    out += buf;
    before = m.at;
  }
  std::snprintf(buf, sizeof buf, "%sfirst frame shown %.0f ms after the process started", out.empty() ? "" : "; ", before);
  return out + buf;
}

}  // namespace startup_clock

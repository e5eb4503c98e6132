/*
 * Steers the truck by frame count while collecting frame and work times, then reports once.
 * drive() reads the counter that measured() advances, so each frame needs both calls, drive()
 * first.
 */
#include "app/web/WebBench.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/screen/Window.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/VehicleControls.h"

namespace {
EM_JS(void, handToPage, (const char* report), {
  if (typeof window !== "undefined" && window.truckPage) window.truckPage.bench = UTF8ToString(report);
});

// The time below which this share of the frames lies.
double percentile(std::vector<double> ms, double share) {
  // A share of 1.0 over 600 frames gives 600, cut to 599, the slowest frame. The list must not be
  // empty, or size() - 1 wraps around.
  size_t at = std::min(ms.size() - 1, static_cast<size_t>(share * static_cast<double>(ms.size())));
  std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(at), ms.end());
  return ms[at];
}
}  // namespace

// Full gas; the steering swings within ±0.6, one cycle taking about 565 frames (2π × 90) however
// long they last.
void WebBench::drive() { VehicleControls::setInput(1.0f, 0.6f * std::sin(static_cast<float>(seen_) / 90.0f), 0.0f); }

void WebBench::measured(double frameMs, double workMs, const GameWindow& w) {
  if (!running()) return;
  if (TruckController* t = VehicleControls::activeTruck()) topSpeed_ = std::max(topSpeed_, std::fabs(t->speedKmh()));
  // So 600 timed frames take 601 calls.
  if (seen_++ == 0) return;  // the first frame has no frame before it
  times_.push_back(frameMs);
  work_.push_back(workMs);
  totalMs_ += frameMs;
  if (static_cast<int>(times_.size()) < frames_) return;
  // Makes running() false, so later calls add nothing.
  reported_ = true;
  VehicleControls::setInput(0, 0, 0);
  char line[512];
  std::snprintf(line, sizeof line,
                "bench: %zu frames at %dx%d in %.2f s: %.1f fps; frame ms p50 %.2f, p99 %.2f, max %.2f "
                "(the game's own work p50 %.2f); %d draw calls; truck top speed %.0f km/h",
                times_.size(), w.width(), w.height(), totalMs_ / 1000, static_cast<double>(times_.size()) / (totalMs_ / 1000),
                percentile(times_, 0.5), percentile(times_, 0.99), percentile(times_, 1.0), percentile(work_, 0.5),
                w.drawCalls(), topSpeed_);
  std::printf("%s\n", line);
  handToPage(line);
}

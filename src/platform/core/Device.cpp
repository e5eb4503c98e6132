#include "platform/core/Device.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
extern char** environ;
#endif

#include <cstdio>
#include <ctime>
#include <memory>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace {
#ifdef __EMSCRIPTEN__
// In the browser a new tab opens the address, given to it as a string (never run as script);
// under Node there is nothing to open it with.
EM_JS(void, openInBrowser, (const char* address), {
  if (typeof window !== 'undefined') window.open(UTF8ToString(address), '_blank', 'noopener');
});
void systemOpen(const std::string& address) { openInBrowser(address.c_str()); }
#else
// The address goes to the opener as one argument; no shell ever sees it.
void systemOpen(const std::string& address) {
  pid_t pid;
  const char* argv[] = {"xdg-open", address.c_str(), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
    Debug::LogWarning("Could not start xdg-open to open an address");
    return;
  }
  // The opener may run for a while (or hand over to a browser and end at once): a thread
  // of its own waits for it, so it never stays behind as a zombie.
  std::thread([pid] {
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}
#endif

std::unique_ptr<Device>& slot() {
  static std::unique_ptr<Device> d;
  return d;
}
// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years too.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 2026-01-01: y 2025, era 5, yoe 25, doy 306, doe 9437, giving day 20454.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
}  // namespace

Device& Device::get() {
  auto& d = slot();
  if (!d) d = std::make_unique<Device>();
  return *d;
}

// Restores the default settings and empties the history; references from an earlier get() no
// longer hold.
void Device::reset() { slot() = std::make_unique<Device>(); }

int64_t Device::localNow() const {
  // Fractions are dropped: 2.9 s after launch adds 2.
  return launchLocalTime + static_cast<int64_t>(Engine::get().realtimeSinceStartup());
}

void Device::openAddress(const std::string& address) {
  // Recorded before the check, so runs without an opener, and empty addresses, still show up in
  // the history.
  lastOpened_ = address;
  opened_.push_back(address);
  if (!useSystemOpener || address.empty()) return;
  systemOpen(address);
}

std::optional<int64_t> Device::parseLocalTime(const std::string& text) {
  int y, mo, d, h, mi, s;
  char tail;
  // The extra %c catches trailing text: a full match gives 6, anything after the seconds gives 7
  // and is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60)
    return std::nullopt;
  return daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 + mi * 60 + s;
}

std::string Device::formatLocalTime(int64_t t) {
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  // The UTC conversion is deliberate: the count is already local, and localtime would shift it
  // again.
  gmtime_r(&tt, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

void Application::Quit() { Engine::get().requestQuit(); }
bool Application::isQuitRequested() { return Engine::get().quitRequested(); }

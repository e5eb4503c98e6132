/*
 * Keeps analytics events on the machine: each is turned into one JSON line for analytics.jsonl and
 * also held in sent_. The file is opened by an explicit open or by openStoreDirIfNeeded, which the
 * service calls run first so that the store's directory is used once the store is open. A negative
 * fd_ means there is no file, and events then live in memory alone. crash_ is opened and closed
 * together with the file.
 */
#include "platform/analytics/LocalAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"
#include "platform/store/PlayerPrefs.h"

namespace {
AnalyticsService* installed = nullptr;

const char* kindName(AnalyticsParameter::Kind k) {
  switch (k) {
    case AnalyticsParameter::Kind::String: return "string";
    case AnalyticsParameter::Kind::Integer: return "integer";
    case AnalyticsParameter::Kind::Double: return "double";
  }
  return "string";
}

// Cuts a last line that a short write (a full disk, a kill) left without its newline, so
// that the next line appended starts a record of its own. Returns the bytes cut.
off_t cutTornLine(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size == 0) return 0;
  char chunk[4096];
  off_t end = st.st_size;
  // Reads blocks of up to 4096 bytes backwards until it meets the last newline. In a 5-byte file
  // holding "a", a newline and "xyz", the newline is at 1, so keep is 2 and 3 bytes are cut. A
  // read error leaves the file as it is.
  while (end > 0) {
    off_t from = std::max<off_t>(0, end - static_cast<off_t>(sizeof chunk));
    ssize_t n = ::pread(fd, chunk, static_cast<size_t>(end - from), from);
    if (n <= 0) return 0;
    for (ssize_t i = n - 1; i >= 0; --i) {
      if (chunk[i] != '\n') continue;
      off_t keep = from + i + 1;
      if (keep == st.st_size) return 0;
      return ::ftruncate(fd, keep) == 0 ? st.st_size - keep : 0;
    }
    end = from;
  }
  // No newline anywhere: the whole file is one unfinished line.
  return ::ftruncate(fd, 0) == 0 ? st.st_size : 0;
}

// Writes the whole text with one append; a short write (a full disk) is retried for the rest.
bool appendAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    // A signal that came before any byte was written is no failure. A result of 0 is treated as
    // one, or the loop might never end.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

AnalyticsService& AnalyticsService::get() { return installed ? *installed : LocalAnalytics::instance(); }
// The pointer is not owned: the caller must keep the service alive while it is installed.
void AnalyticsService::install(AnalyticsService* service) { installed = service; }

LocalAnalytics& LocalAnalytics::instance() {
  static LocalAnalytics a;
  return a;
}

std::string LocalAnalytics::open(const std::string& dir) {
  close();
  // Set even if opening fails, and left set by close, so the automatic open stays off until reset.
  dirGiven_ = true;
  dir_ = dir;
  std::string path = (std::filesystem::path(dir) / "analytics.jsonl").string();
  // The player's own records: readable by them only.
  std::string err;
  // Read access is needed by cutTornLine. O_APPEND puts each write at the current end, also after
  // a cut.
  fd_ = files::openRegular(path, O_RDWR | O_APPEND | O_CREAT, err);
  if (fd_ < 0) err = path + " " + err;
  if (off_t cut = fd_ >= 0 ? cutTornLine(fd_) : 0)
    Debug::LogWarning("Analytics: " + path + " ended in a line cut short (" + std::to_string(cut) +
                      " bytes, from a write the disk or a kill interrupted); it was removed");
  // Crash reports get their chance even when the event file failed; the first error is the one
  // returned.
  std::string crashErr = crash_.open(dir);
  if (err.empty()) err = crashErr;
  return err;
}

void LocalAnalytics::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  dir_.clear();
  crash_.close();
}

void LocalAnalytics::reset() {
  close();
  dirGiven_ = false;
  warned_ = false;
  outcome_ = StartOutcome::Ok;
  app_.started = false;
  sent_.clear();
  crash_.setReportUncaughtExceptionsAsFatal(false);
}

void LocalAnalytics::openStoreDirIfNeeded() {
  // A failed attempt is reported once and not repeated. While the store is closed nothing is
  // marked, so a later call tries again.
  if (dirGiven_ || warned_ || !Store::isOpen()) return;
  std::string err = open(std::filesystem::path(Store::databasePath()).parent_path().string());
  if (!err.empty()) {
    warned_ = true;
    Debug::LogWarning("Analytics: " + err + "; events are not kept on disk");
  }
}

void LocalAnalytics::checkAndFixDependenciesAsync(std::function<void(const DependencyTask&)> then) {
  openStoreDirIfNeeded();
  // The result is settled here and copied into the queued callback, so changing outcome_
  // afterwards does not alter this answer.
  DependencyTask task;
  switch (outcome_) {
    case StartOutcome::Ok:
      // The only dependency of the local service is somewhere to write its files.
      if (fd_ < 0) task.result = DependencyStatus::UnavailableMissing;
      break;
    case StartOutcome::Missing: task.result = DependencyStatus::UnavailableMissing; break;
    case StartOutcome::Fault:
      task.isFaulted = true;
      task.exception = "DependencyCheckError: the analytics dependencies could not be checked";
      break;
    case StartOutcome::Cancel: task.isCanceled = true; break;
  }
  Engine::get().post([then = std::move(then), task] { then(task); });
}

const AnalyticsApp& LocalAnalytics::defaultInstance() {
  openStoreDirIfNeeded();
  app_.started = true;
  return app_;
}

std::string LocalAnalytics::toJsonLine(const AnalyticsEvent& e) {
  // The ordered variant writes keys in the order they are set, so lines start with time, then
  // name, then parameters.
  nlohmann::ordered_json params = nlohmann::ordered_json::array();
  for (auto& p : e.parameters) {
    nlohmann::ordered_json j;
    j["name"] = p.name;
    j["type"] = kindName(p.kind);
    switch (p.kind) {
      case AnalyticsParameter::Kind::String: j["value"] = p.text; break;
      case AnalyticsParameter::Kind::Integer: j["value"] = p.integer; break;
      case AnalyticsParameter::Kind::Double: j["value"] = p.real; break;
    }
    params.push_back(std::move(j));
  }
  nlohmann::ordered_json line;
  line["time"] = e.time;
  line["name"] = e.name;
  line["parameters"] = std::move(params);
  // Texts that are not valid UTF-8 are written with replacement characters, never refused.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void LocalAnalytics::logEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
  openStoreDirIfNeeded();
  AnalyticsEvent e{Device::formatLocalTime(Device::get().localNow()), name, std::move(parameters)};
  // warned_ must be tested last: the append has to be tried for each event, even after an earlier
  // failure was reported.
  if (fd_ >= 0 && !appendAll(fd_, toJsonLine(e) + "\n") && !warned_) {
    warned_ = true;
    Debug::LogWarning("Analytics: cannot append to " + dir_ + "/analytics.jsonl: " + std::strerror(errno));
  }
  sent_.push_back(std::move(e));
  // Without keepAll_ the newest 1000 events stay: the 1001st pushes out the oldest. The file is
  // not affected.
  if (!keepAll_ && sent_.size() > 1000) sent_.pop_front();
}

CrashReporter& LocalAnalytics::crashReporter() {
  openStoreDirIfNeeded();
  return crash_;
}

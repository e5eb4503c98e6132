#pragma once
// The local analytics service: every event is appended as one JSON line to analytics.jsonl
// in the data directory ({"time", "name", "parameters": [{"name", "type", "value"}]}), and
// crash-reporter lines go to crash.log there. Neither file is ever rewritten; both survive
// restarts. Unless a data directory is opened, the store's directory is used once the store
// is open; events are kept in memory as well, for tests and scenario checks.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/Analytics.h"

class LocalCrashReporter : public CrashReporter {
 public:
  LocalCrashReporter();
  ~LocalCrashReporter() override;
  // Opens crash.log in dir for appending and installs the handlers for uncaught C++
  // exceptions and fatal signals (once per process). Returns "" or the problem.
  std::string open(const std::string& dir);
  void close();
  bool isOpen() const;
  // Crashes recorded from the start of the process (on stderr), and in dir's crash.log once
  // the game knows its data directory, before the service is started. "" or the problem.
  static void installEarly();
  static std::string recordCrashesIn(const std::string& dir);
  void setReportUncaughtExceptionsAsFatal(bool on) override;
  bool reportsUncaughtExceptionsAsFatal() const override;
  void log(const std::string& line) override;
};

class LocalAnalytics : public AnalyticsService {
 public:
  enum class StartOutcome { Ok, Missing, Fault, Cancel };
  static LocalAnalytics& instance();

  // Opens analytics.jsonl and crash.log in dir (closing what was open). "" or the problem.
  std::string open(const std::string& dir);
  void close();
  bool isOpen() const { return fd_ >= 0; }
  // Closes the files, forgets the recorded events and the app, and answers starts with Ok.
  void reset();
  // How the next dependency checks end (tests, the scenario runner).
  void setStartOutcome(StartOutcome o) { outcome_ = o; }
  // Events sent since the last reset, in order: every one when keepAll is set (tests, the
  // scenario runner), else the most recent 1000 (a long session does not grow without end).
  const std::deque<AnalyticsEvent>& sent() const { return sent_; }
  void keepAll(bool all) { keepAll_ = all; }

  std::string serviceName() const override { return "Analytics"; }
  void checkAndFixDependenciesAsync(std::function<void(const DependencyTask&)> then) override;
  const AnalyticsApp& defaultInstance() override;
  void logEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) override;
  CrashReporter& crashReporter() override;

  // One event as its JSON line (without the newline).
  static std::string toJsonLine(const AnalyticsEvent& e);

 private:
  LocalAnalytics() = default;
  void openStoreDirIfNeeded();

  int fd_ = -1;
  std::string dir_;
  bool dirGiven_ = false;  // open() was called: no falling back to the store's directory
  bool warned_ = false;
  StartOutcome outcome_ = StartOutcome::Ok;
  AnalyticsApp app_{"default", false};
  std::deque<AnalyticsEvent> sent_;
  bool keepAll_ = false;
  LocalCrashReporter crash_;
};

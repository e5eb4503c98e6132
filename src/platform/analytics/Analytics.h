#pragma once
// The analytics service: an asynchronous dependency check that continues on the main
// thread, a default app instance that starts the service, events with typed parameters,
// and a crash reporter. The default implementation is local (LocalAnalytics.h).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class DependencyStatus { Available, UnavailableMissing };

// How the dependency check ended, as the continuation sees it.
struct DependencyTask {
  bool isFaulted = false;
  bool isCanceled = false;
  std::string exception;  // full text of the task's error; empty when there is none
  DependencyStatus result = DependencyStatus::Available;
};

struct AnalyticsParameter {
  enum class Kind { String, Integer, Double };
  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), kind(Kind::String), text(std::move(v)) {}
  AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), kind(Kind::Integer), integer(v) {}
  AnalyticsParameter(std::string n, double v) : name(std::move(n)), kind(Kind::Double), real(v) {}
  std::string name;
  Kind kind;
  std::string text;
  int64_t integer = 0;
  double real = 0;
};

struct AnalyticsEvent {
  std::string time;  // device local time, "YYYY-MM-DD HH:MM:SS"
  std::string name;
  std::vector<AnalyticsParameter> parameters;
};

struct AnalyticsApp {
  std::string name;
  bool started = false;
};

// Takes log lines and records uncaught errors (uncaught C++ exceptions, fatal signals).
class CrashReporter {
 public:
  virtual ~CrashReporter() = default;
  virtual void setReportUncaughtExceptionsAsFatal(bool on) = 0;
  virtual bool reportsUncaughtExceptionsAsFatal() const = 0;
  virtual void log(const std::string& line) = 0;
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  // The installed service (the local one unless a test installed another).
  static AnalyticsService& get();
  static void install(AnalyticsService* service);  // nullptr: back to the local one

  // The service's name as the game's start-up lines show it.
  virtual std::string serviceName() const = 0;
  // Checks (and where it can, fixes) what the service needs; `then` runs on the main
  // thread once the check has ended, never inside this call.
  virtual void checkAndFixDependenciesAsync(std::function<void(const DependencyTask&)> then) = 0;
  // The default app instance; asking for it starts the service.
  virtual const AnalyticsApp& defaultInstance() = 0;
  virtual void logEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) = 0;
  virtual CrashReporter& crashReporter() = 0;
};

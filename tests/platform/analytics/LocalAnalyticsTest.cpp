/*
 * Checks a local analytics service that appends events as JSON lines to analytics.jsonl and crash
 * records to crash.log in a data directory. The fixture resets the one shared service and opens it
 * on a temporary directory for each test. The dependency check answers through a continuation, so
 * its tests run an engine frame before they look. The crash tests need a process that really dies:
 * a forked child opens the service on the same directory and ends itself, and the parent reads its
 * wait status and the records it left.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/analytics/LocalAnalytics.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/analytics/TempDir.h"
#include "support/ProcessFixture.h"

namespace {

class LocalAnalyticsTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    service().reset();
    ASSERT_EQ(service().open(dir_.path()), "");
  }
  void TearDown() override {
    service().reset();
    ProcessFixture::TearDown();
  }
  static LocalAnalytics& service() { return LocalAnalytics::instance(); }
  TempDir dir_;
};

TEST_F(LocalAnalyticsTest, EventsAreAppendedAsTypedJsonLinesAndSurviveReopening) {
  service().logEvent("player_unlock", {{"unlock_type", std::string("truck")},
                                       {"player_level", int64_t{3000000000}},
                                       {"revenue", 0.25}});
  service().close();
  ASSERT_EQ(service().open(dir_.path()), "");
  // The newline in the value has to be escaped in the file, or this one event would spread over
  // two lines.
  service().logEvent("panel_open", {{"panel_name", std::string("Play \"now\"\n")}});

  auto lines = readLines(dir_.file("analytics.jsonl"));
  ASSERT_EQ(lines.size(), 2u) << "the second run appends; nothing is rewritten";
  auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["name"], "player_unlock");
  EXPECT_EQ(first["time"], "2026-01-01 10:00:00");
  ASSERT_EQ(first["parameters"].size(), 3u);
  EXPECT_EQ(first["parameters"][0], nlohmann::json({{"name", "unlock_type"}, {"type", "string"}, {"value", "truck"}}));
  EXPECT_EQ(first["parameters"][1]["type"], "integer");
  EXPECT_EQ(first["parameters"][1]["value"].get<int64_t>(), 3000000000LL);
  EXPECT_EQ(first["parameters"][2]["type"], "double");
  EXPECT_DOUBLE_EQ(first["parameters"][2]["value"].get<double>(), 0.25);
  EXPECT_EQ(nlohmann::json::parse(lines[1])["parameters"][0]["value"], "Play \"now\"\n");
  EXPECT_EQ(service().sent().size(), 2u);
}

TEST_F(LocalAnalyticsTest, ALineCutShortIsRemovedWhenTheFileIsOpenedAgain) {
  struct Case {
    const char* name;
    size_t keepOfSecondLine;  // bytes of the second record left by the interrupted write
  };
  for (Case c : {Case{"torn in the middle", 17}, Case{"only its first byte", 1}, Case{"all but its newline", 0}}) {
    SCOPED_TRACE(c.name);
    service().close();
    std::filesystem::remove(dir_.file("analytics.jsonl"));
    ASSERT_EQ(service().open(dir_.path()), "");
    service().logEvent("first", {});
    service().logEvent("second", {});
    service().close();
    std::string bytes = readLines(dir_.file("analytics.jsonl"))[0] + "\n";
    std::string second = readLines(dir_.file("analytics.jsonl"))[1];
    // Zero is the special case: the whole second record stays and only its newline is missing.
    // With 17 the file is the first line, its newline and 17 bytes of the second record.
    std::string torn = bytes + (c.keepOfSecondLine ? second.substr(0, c.keepOfSecondLine) : second);
    { std::ofstream(dir_.file("analytics.jsonl"), std::ios::binary | std::ios::trunc) << torn; }

    ASSERT_EQ(service().open(dir_.path()), "");
    service().logEvent("third", {});
    auto lines = readLines(dir_.file("analytics.jsonl"));
    // The second record is gone even when its JSON was complete: a line counts only with its
    // newline.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["name"], "first");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "third") << "the next session starts a line of its own";
  }
}

TEST_F(LocalAnalyticsTest, DependencyCheckContinuesOnALaterFrameWithTheConfiguredOutcome) {
  using O = LocalAnalytics::StartOutcome;
  struct Case {
    O outcome;
    bool faulted, cancelled, missing, hasError;
  };
  const Case cases[] = {
      {O::Ok, false, false, false, false},
      {O::Missing, false, false, true, false},
      {O::Fault, true, false, false, true},
      {O::Cancel, false, true, false, false},
  };
  for (const Case& c : cases) {
    service().setStartOutcome(c.outcome);
    // Empty until the continuation runs. That writes to this local, so the frame has to run within
    // the same pass of the loop.
    std::optional<DependencyTask> seen;
    service().checkAndFixDependenciesAsync([&](const DependencyTask& t) { seen = t; });
    EXPECT_FALSE(seen) << "the continuation never runs inside the call";
    Engine::get().runFrame(1.0 / 60);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->isFaulted, c.faulted);
    EXPECT_EQ(seen->isCanceled, c.cancelled);
    EXPECT_EQ(seen->result == DependencyStatus::UnavailableMissing, c.missing);
    EXPECT_EQ(!seen->exception.empty(), c.hasError);
  }
}

TEST_F(LocalAnalyticsTest, WithNowhereToWriteTheCheckReportsMissingDependencies) {
  // open does not create the missing directories. No outcome is configured in this test, so the
  // result comes from the failed open.
  EXPECT_NE(service().open(dir_.file("no/such/dir")), "");
  std::optional<DependencyTask> seen;
  service().checkAndFixDependenciesAsync([&](const DependencyTask& t) { seen = t; });
  Engine::get().runFrame(1.0 / 60);
  ASSERT_TRUE(seen);
  EXPECT_FALSE(seen->isFaulted);
  EXPECT_EQ(seen->result, DependencyStatus::UnavailableMissing);
}

TEST_F(LocalAnalyticsTest, CrashReporterLinesStayOneLineEach) {
  service().crashReporter().log("first\nsecond");
  service().crashReporter().log("third");
  auto lines = readLines(dir_.file("crash.log"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "2026-01-01 10:00:00 first\\nsecond");
  EXPECT_EQ(lines[1], "2026-01-01 10:00:00 third");
}

// Runs fn in a child process that opens the service in dir first; returns its wait status.
template <class F>
int inChild(const std::string& dir, F fn) {
  // The child leaves through _exit, which runs no exit handlers and flushes no buffers copied from
  // the parent. An exit code, 3 for a failed open or 0 when fn returns, is not a signal, so the
  // callers' WIFSIGNALED checks catch both.
  pid_t pid = fork();
  if (pid == 0) {
    if (!LocalAnalytics::instance().open(dir).empty()) _exit(3);
    LocalAnalytics::instance().crashReporter().setReportUncaughtExceptionsAsFatal(true);
    fn();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST_F(LocalAnalyticsTest, UncaughtExceptionWritesOneFatalRecordBeforeTheProcessEnds) {
  int status = inChild(dir_.path(), [] {
    ::close(2);  // keep the default handler's message out of the test output
    // gtest by default catches exceptions that leave a test body, so a plain throw might not end
    // the child. Calling terminate inside the catch keeps the exception current, and its text can
    // still be read for the record.
    try {
      throw std::runtime_error("wheel fell off");
    } catch (...) {
      std::terminate();
    }
  });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  auto lines = readLines(dir_.file("crash.log"));
  ASSERT_EQ(lines.size(), 1u) << "abort() after the record adds no second one";
  EXPECT_NE(lines[0].find("FATAL uncaught exception: wheel fell off"), std::string::npos) << lines[0];
}

// Deep enough to overflow any thread stack; the volatile array keeps every frame.
volatile int depthLimit = 1 << 30;
[[gnu::noinline]] int recurse(int n) {
  volatile char pad[512];
  pad[0] = static_cast<char>(n);
  // The addition after the call keeps it from being a tail call that could become a loop. The
  // limit of 2^30 calls with 512 bytes each would need 512 GiB of stack.
  return n < depthLimit ? recurse(n + 1) + pad[0] : pad[0];
}

TEST_F(LocalAnalyticsTest, FatalSignalWritesARecordWithSceneFrameAndBacktraceAndStillEndsTheProcess) {
  struct Case {
    const char* name;
    void (*crash)();
  };
  // After an overflow the thread's stack has no room left, so that record can be written only if
  // the signal is handled on a separate stack.
  const Case cases[] = {
      {"raised", [] { std::raise(SIGSEGV); }},
      {"stack overflow", [] { recurse(0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Records are appended, so those of the previous case would spoil the line count.
    std::filesystem::remove(dir_.file("crash.log"));
    int status = inChild(dir_.path(), [&] {
      Engine::get().setBuildScenes({{"garage", "garage"}});
      Engine::get().setSceneBuilder([](const std::string&, Scene&) { return std::string(); });
      if (!Engine::get().loadSceneNow(0).empty()) _exit(5);
      for (int i = 0; i < 3; ++i) Engine::get().runFrame(1.0 / 60);
      c.crash();
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    auto lines = readLines(dir_.file("crash.log"));
    ASSERT_GE(lines.size(), 2u) << "a record and its backtrace";
    EXPECT_NE(lines[0].find("FATAL signal 11 (SIGSEGV) in scene \"garage\" at frame 3; backtrace of "),
              std::string::npos)
        << lines[0];
    // The text searched for is 13 characters long; atoi reads the digits after it and stops at the
    // first other character. With 20 calls the file must have 21 lines: the record and one for
    // each call.
    int calls = std::atoi(lines[0].substr(lines[0].find("backtrace of ") + 13).c_str());
    EXPECT_GT(calls, 1);
    EXPECT_EQ(lines.size(), 1u + static_cast<size_t>(calls)) << "one line per call";
  }
}

}  // namespace

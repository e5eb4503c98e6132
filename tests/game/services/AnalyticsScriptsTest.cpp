/*
 * Runs the GameEvents and FireBaseInit components in a small scene and checks what reaches the
 * local analytics service, the log and the files in the test's directory. SetUp starts the scene;
 * a test then calls the logger or runs frames and reads the result back through sent(), whose
 * order is the order of the calls. The start-up test restarts the app for each outcome, because
 * the request and its answer fall in different frames.
 */
#include <functional>

#include "FireBaseInit.h"
#include "GameEvents.h"
#include "ServiceScene.h"

namespace {

class AnalyticsScriptsTest : public ServiceScene {
 protected:
  void SetUp() override {
    start(R"({"objects": [
      {"name": "Logger", "components": [{"type": "GameEvents"}]},
      {"name": "Start", "components": [{"type": "FireBaseInit", "txt": "/Start/Label"}],
       "children": [{"name": "Label", "components": [{"type": "Text"}]}]}]})");
  }
  const std::deque<AnalyticsEvent>& sent() { return LocalAnalytics::instance().sent(); }
};

TEST_F(AnalyticsScriptsTest, EachOperationSendsItsEventWithParametersInOrderAndLogs) {
  using K = AnalyticsParameter::Kind;
  struct Case {
    std::function<void(GameEvents&)> call;
    std::string event;
    std::vector<std::pair<std::string, K>> parameters;
    std::string line;  // empty: no log line
  };
  const Case cases[] = {
      {[](GameEvents& g) { g.LogUnlockEvent("truck", "Hauler", 2, 1500); }, "player_unlock",
       {{"unlock_type", K::String}, {"unlock_name", K::String}, {"player_level", K::Integer}, {"coins_spent", K::Integer}},
       "Logged Player Unlock event: truck - Hauler"},
      {[](GameEvents& g) { g.LogPanelOpenEvent("lightson"); }, "panel_open", {{"panel_name", K::String}},
       "Logged Panel Open event: lightson"},
      {[](GameEvents& g) { g.LogLevel(5); }, "Current_Level", {{"current_Selected_Level", K::Integer}}, ""},
      {[](GameEvents& g) { g.LogAdImpression("interstitial", "local", "unit-7", 0.0125); }, "ad_impression",
       {{"ad_type", K::String}, {"ad_network", K::String}, {"placement_id", K::String}, {"revenue", K::Double}},
       "Ad impression logged: interstitial on local"},
  };
  GameEvents* logger = GameEvents::instance.get();
  ASSERT_TRUE(logger);
  for (const Case& c : cases) {
    // Taken before the call, so that a logged line shows as exactly one more entry and a silent
    // event as none.
    size_t before = Log::get().entries().size();
    c.call(*logger);
    // Stops the test here, because back() on an empty deque is undefined.
    ASSERT_FALSE(sent().empty());
    const AnalyticsEvent& e = sent().back();
    EXPECT_EQ(e.name, c.event);
    // The loop below indexes both lists by i, so a difference in length has to end the test first.
    ASSERT_EQ(e.parameters.size(), c.parameters.size()) << c.event;
    for (size_t i = 0; i < c.parameters.size(); ++i) {
      EXPECT_EQ(e.parameters[i].name, c.parameters[i].first) << c.event;
      EXPECT_EQ(e.parameters[i].kind, c.parameters[i].second) << c.event << " " << c.parameters[i].first;
    }
    const auto& log = Log::get().entries();
    if (c.line.empty()) {
      EXPECT_EQ(log.size(), before) << c.event;
    } else {
      ASSERT_EQ(log.size(), before + 1) << c.event;
      EXPECT_EQ(log.back().text, c.line);
    }
  }
  // The events lie in the order of the cases: sent()[0] is the truck unlock, and its third
  // parameter holds the 2 passed as third argument.
  EXPECT_EQ(sent()[0].parameters[2].integer, 2) << "player_level carries the truck";
  EXPECT_EQ(sent()[2].parameters[0].integer, 5);
  EXPECT_DOUBLE_EQ(sent()[3].parameters[3].real, 0.0125);
  // The file gets one line per event, four for the four calls.
  EXPECT_EQ(readLines(dir().file("analytics.jsonl")).size(), 4u);
}

TEST_F(AnalyticsScriptsTest, CrashLinesGoToTheCrashReporterAndSendNoEvent) {
  GameEvents::instance->LodCrashes("lost the trailer");
  EXPECT_TRUE(sent().empty());
  auto lines = readLines(dir().file("crash.log"));
  ASSERT_EQ(lines.size(), 1u);
  // The stamp is the default launch time of start(), 1767261600, which is 10:00:00; no frame has
  // run since to move the clock.
  EXPECT_EQ(lines[0], "2026-01-01 10:00:00 lost the trailer");
}

TEST_F(AnalyticsScriptsTest, TheNewestLoggerIsTheInstanceAndADestroyedOneIsAbsent) {
  GameObject* first = GameObject::Find("/Logger");
  ASSERT_TRUE(first);
  GameObject* copy = GameObject::Instantiate(*first);
  ASSERT_TRUE(copy);
  EXPECT_EQ(GameEvents::instance.get(), copy->GetComponent<GameEvents>());
  Object::Destroy(copy);
  // The destroyed copy gets a frame to go away. The instance then is absent; it does not fall back
  // to the first logger, which still exists.
  frames();
  EXPECT_FALSE(GameEvents::instance);
}

TEST_F(AnalyticsScriptsTest, StartUpOutcomeShowsOnlyFaultOrCancellationAsFailure) {
  using O = LocalAnalytics::StartOutcome;
  struct Case {
    O outcome;
    const char* shown;
    const char* flags;
    const char* line;
    LogLevel level;
  };
  // Missing dependencies count as success. A fault sets the first flag and a cancellation the
  // second; the cancelled line ends after the colon, with no error text.
  const Case cases[] = {
      {O::Ok, "Succeeded", "Analytics=>1FalseAnalytics=>2False", "Analytics initialization succeeded.", LogLevel::Info},
      {O::Missing, "Succeeded", "Analytics=>1FalseAnalytics=>2False", "Analytics initialization succeeded.",
       LogLevel::Info},
      {O::Fault, "Failed", "Analytics=>1TrueAnalytics=>2False",
       "Analytics initialization failed: DependencyCheckError: the analytics dependencies could not be checked",
       LogLevel::Error},
      {O::Cancel, "Failed", "Analytics=>1FalseAnalytics=>2True", "Analytics initialization failed: ", LogLevel::Error},
  };
  for (const Case& c : cases) {
    // SetUp has already started the app, so it is stopped before the restart. The restart also
    // clears the log, which lets the counts below be per case.
    stop();
    start(text_);
    // Set after start(), which resets the service, and before the first frame, in which the
    // outcome is asked for.
    LocalAnalytics::instance().setStartOutcome(c.outcome);
    frames();  // Start asks; the answer comes in a later frame's service step
    // logCount compares whole texts, so this counts a line that is just "Analytics", not the
    // longer ones that begin with it.
    EXPECT_EQ(logCount("Analytics"), 1);
    frames();
    Text* label = the<Text>("/Start/Label");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, c.shown);
    EXPECT_EQ(logCount(c.flags), 1) << c.flags;
    EXPECT_EQ(logCount(c.line, c.level), 1) << c.line;
    // Holds for the failed outcomes too.
    EXPECT_TRUE(LocalAnalytics::instance().crashReporter().reportsUncaughtExceptionsAsFatal());
  }
}

}  // namespace

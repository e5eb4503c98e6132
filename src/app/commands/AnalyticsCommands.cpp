// Scenario commands for the analytics and notification services, and their launch steps:
//   analytics start ok|missing|fault|cancel
//   expect event NAME [PARAM=VALUE ...]      expect eventcount NAME N
//   expect notifications N                   expect notification I "TITLE" "TEXT" "YYYY-MM-DD HH:MM:SS"
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/ScenarioApi.h"
#include "platform/analytics/LocalAnalytics.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/notifications/LocalNotifications.h"

namespace {
using Args = std::vector<ScenarioToken>;

// Checks what was sent to the local analytics and which reminders are scheduled, and ties both
// services to the runner's launch steps. Event expectations split their words into Wanted pairs
// and search the list of sent events; when none fits, a summary of that list becomes the failure
// text. Reminder expectations ask for the list by data directory on each check instead of using
// the opened service object. Parse checks the words first, and the checks then convert them again
// without testing for errors.
struct Wanted {
  std::string name, value;
};

bool wholeNumber(const std::string& s, long long lo, long long& out) {
  // Eighteen characters hold at most 999999999999999999, which fits a long long, so strtoll cannot
  // overflow and the later atoll calls on accepted words cannot either.
  if (s.empty() || s.size() > 18) return false;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  // strtoll would skip leading spaces and take a plus sign, so the first character is tested too:
  // " 5" and "+5" are refused. A lone "-" converts nothing and leaves end on the dash, so it is
  // refused as well.
  return *end == '\0' && (std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-') && out >= lo;
}

// PARAM=VALUE items; a value with spaces may come as `PARAM=` followed by a "string".
std::string wantedParameters(const Args& a, std::vector<Wanted>& out) {
  // Starts at 1 because the first word is the event's name.
  for (size_t i = 1; i < a.size(); ++i) {
    size_t eq = a[i].text.find('=');
    // A quoted word is refused here, since the only place for one is right after `PARAM=`, where
    // the step below consumes it. "=5" is refused for having no name.
    if (a[i].quoted || eq == std::string::npos || eq == 0)
      return "expected PARAM=VALUE, got '" + a[i].text + "'";
    // Splits at the first equals sign, so "a=b=c" asks for parameter a with the value "b=c".
    Wanted w{a[i].text.substr(0, eq), a[i].text.substr(eq + 1)};
    // The extra ++i skips the string just taken, so the loop does not see it as an item of its
    // own. With no string after it, `PARAM=` keeps an empty value.
    if (w.value.empty() && i + 1 < a.size() && a[i + 1].quoted) w.value = a[++i].text;
    out.push_back(std::move(w));
  }
  return "";
}

bool parameterMatches(const AnalyticsParameter& p, const std::string& want) {
  switch (p.kind) {
    case AnalyticsParameter::Kind::String: return p.text == want;
    // Compared as text, so the number must be written in its plain form: 5 matches "5" but not
    // "05" or "5.0".
    case AnalyticsParameter::Kind::Integer: return std::to_string(p.integer) == want;
    case AnalyticsParameter::Kind::Double: {
      char* end = nullptr;
      double v = std::strtod(want.c_str(), &end);
      // Doubles match within 0.0001, so 0.3333 matches a third. The empty test is needed because
      // strtod turns an empty word into 0 with nothing left over, which would match a value of 0.
      return !want.empty() && *end == '\0' && std::fabs(v - p.real) <= 0.0001;
    }
  }
  return false;
}

std::string showParameter(const AnalyticsParameter& p) {
  switch (p.kind) {
    case AnalyticsParameter::Kind::String: return p.name + "=\"" + p.text + "\"";
    case AnalyticsParameter::Kind::Integer: return p.name + "=" + std::to_string(p.integer);
    case AnalyticsParameter::Kind::Double: {
      char buf[64];
      // %g keeps six significant digits, so 1234567.8 prints as 1.23457e+06. This is for reading
      // only; the match uses the full value.
      std::snprintf(buf, sizeof buf, "%g", p.real);
      return p.name + "=" + buf;
    }
  }
  return p.name;
}

std::string showEvent(const AnalyticsEvent& e) {
  std::string s = e.name;
  for (auto& p : e.parameters) s += " " + showParameter(p);
  return s;
}

bool eventMatches(const AnalyticsEvent& e, const std::vector<Wanted>& wanted) {
  for (auto& w : wanted) {
    bool found = false;
    // One parameter with the right name and value is enough, and others on the event are ignored.
    // With nothing wanted the outer loop is empty and any event passes, so `expect event NAME`
    // checks the name alone.
    for (auto& p : e.parameters) found = found || (p.name == w.name && parameterMatches(p, w.value));
    if (!found) return false;
  }
  return true;
}

// What was sent with that name (the last few), or which names were sent at all.
std::string sentSummary(const std::string& name) {
  std::vector<std::string> same, names;
  for (auto& e : LocalAnalytics::instance().sent()) {
    if (e.name == name) same.push_back(showEvent(e));
    // One entry per event, so a name sent three times is listed three times, in the order of the
    // record.
    names.push_back(e.name);
  }
  auto join = [](const std::vector<std::string>& v, size_t last) {
    std::string s;
    // Keeps the tail of the list: with 7 entries and last at 5, from is 2 and the text starts with
    // "... ". The test before the subtraction keeps a shorter list from wrapping the unsigned
    // size.
    size_t from = v.size() > last ? v.size() - last : 0;
    if (from > 0) s = "... ";
    for (size_t i = from; i < v.size(); ++i) s += (i > from ? "; " : "") + v[i];
    return s;
  };
  // Events with the wanted name come first because their parameters show why none matched; the
  // list of names helps when the name itself was never sent.
  if (!same.empty()) return join(same, 5);
  if (names.empty()) return "no events";
  return "no " + name + " event (sent: " + join(names, 8) + ")";
}

std::optional<std::vector<ScheduledNotification>> reminders(ScenarioWorld& w, std::string& error) {
  return LocalNotifications::listIn(w.dataDir(), error);
}

void openServices(const std::string& dir) {
  // A service that cannot open only leaves a warning, and the other one is still tried, so the
  // launch goes on.
  if (auto e = LocalAnalytics::instance().open(dir); !e.empty()) Debug::LogWarning("Analytics: " + e);
  if (auto e = LocalNotifications::instance().open(dir); !e.empty()) Debug::LogWarning("Notifications: " + e);
}

void closeServices() {
  LocalAnalytics::instance().close();
  LocalNotifications::instance().close();
}

const ScenarioRegistration registration([] {
  registerScenarioLifecycle({
      [](const std::string&) {
        // Closes both services first, so the analytics are reset while they are not open.
        closeServices();
        LocalAnalytics::instance().reset();
        LocalAnalytics::instance().keepAll(true);
      },
      openServices,
      closeServices,
  });

  registerScenarioCommand({
      "analytics start",
      ScenarioCommand::When::SetupOnly,
      [](const Args& a) -> std::string {
        if (a.size() != 1 || a[0].quoted ||
            (a[0].text != "ok" && a[0].text != "missing" && a[0].text != "fault" && a[0].text != "cancel"))
          return "usage: analytics start ok|missing|fault|cancel";
        return "";
      },
      [](const Args& a, ScenarioWorld&) -> std::string {
        using O = LocalAnalytics::StartOutcome;
        const std::string& t = a[0].text;
        // Cancel is the last case and takes any other word, which is enough because parse admits
        // only the four.
        LocalAnalytics::instance().setStartOutcome(t == "ok" ? O::Ok : t == "missing" ? O::Missing
                                                   : t == "fault"                   ? O::Fault
                                                                                    : O::Cancel);
        return "";
      },
      {},
  });

  registerScenarioCommand({
      "expect event",
      ScenarioCommand::When::AnyTime,
      [](const Args& a) -> std::string {
        if (a.empty()) return "usage: expect event NAME [PARAM=VALUE ...]";
        std::vector<Wanted> w;
        // The pairs are thrown away here; only the error text matters. Empty arguments are handled
        // above because the loop in wantedParameters would accept them.
        return wantedParameters(a, w);
      },
      {},
      [](const Args& a, ScenarioWorld&, std::string& expected, std::string& got) {
        std::vector<Wanted> wanted;
        // The returned error is ignored, since parse got "" for the same words.
        wantedParameters(a, wanted);
        // Any one sent event that fits is enough, wherever it stands in the list. On success
        // expected and got stay unfilled, as they are needed only for a failure.
        for (auto& e : LocalAnalytics::instance().sent())
          if (e.name == a[0].text && eventMatches(e, wanted)) return true;
        expected = a[0].text;
        for (auto& w : wanted) expected += " " + w.name + "=" + w.value;
        got = sentSummary(a[0].text);
        return false;
      },
  });

  registerScenarioCommand({
      "expect eventcount",
      ScenarioCommand::When::AnyTime,
      [](const Args& a) -> std::string {
        long long n;
        if (a.size() != 2 || !wholeNumber(a[1].text, 0, n)) return "usage: expect eventcount NAME N";
        return "";
      },
      {},
      [](const Args& a, ScenarioWorld&, std::string& expected, std::string& got) {
        long long want = std::atoll(a[1].text.c_str()), count = 0;
        // Adds 0 or 1 per event; parameters play no part in the count.
        for (auto& e : LocalAnalytics::instance().sent()) count += e.name == a[0].text;
        expected = std::to_string(want) + " " + a[0].text + " events";
        got = std::to_string(count);
        return count == want;
      },
  });

  registerScenarioCommand({
      "expect notifications",
      ScenarioCommand::When::AnyTime,
      [](const Args& a) -> std::string {
        long long n;
        if (a.size() != 1 || !wholeNumber(a[0].text, 0, n)) return "usage: expect notifications N";
        return "";
      },
      {},
      [](const Args& a, ScenarioWorld& w, std::string& expected, std::string& got) {
        std::string error;
        auto list = reminders(w, error);
        expected = a[0].text + " scheduled reminders";
        got = list ? std::to_string(list->size()) : error;
        // A list that could not be read never passes, not even when N is 0; got then carries the
        // read error in place of a count.
        return list && static_cast<long long>(list->size()) == std::atoll(a[0].text.c_str());
      },
  });

  registerScenarioCommand({
      "expect notification",
      ScenarioCommand::When::AnyTime,
      [](const Args& a) -> std::string {
        long long i;
        const char* usage = "usage: expect notification I \"TITLE\" \"TEXT\" \"YYYY-MM-DD HH:MM:SS\"";
        // The index has to be at least 1, which the check relies on when it subtracts one.
        if (a.size() != 4 || !wholeNumber(a[0].text, 1, i)) return usage;
        if (!Device::parseLocalTime(a[3].text)) return "expected a local time \"YYYY-MM-DD HH:MM:SS\", got '" + a[3].text + "'";
        return "";
      },
      {},
      [](const Args& a, ScenarioWorld& w, std::string& expected, std::string& got) {
        size_t index = static_cast<size_t>(std::atoll(a[0].text.c_str()));
        int64_t when = *Device::parseLocalTime(a[3].text);
        expected = "reminder " + a[0].text + " \"" + a[1].text + "\" \"" + a[2].text + "\" at " + a[3].text;
        std::string error;
        auto list = reminders(w, error);
        if (!list) { got = error; return false; }
        // Tested before the element is taken: index 3 of 2 reminders reports the count and fails.
        if (index > list->size()) {
          got = std::to_string(list->size()) + " reminders scheduled";
          return false;
        }
        const ScheduledNotification& n = (*list)[index - 1];
        got = "\"" + n.title + "\" \"" + n.text + "\" at " + Device::formatLocalTime(n.fireTime);
        // "*" stands for any text, but only in TEXT; the title must match exactly. The fire time
        // may be off by up to 60 either way, both ends included.
        return n.title == a[1].text && (a[2].text == "*" || n.text == a[2].text) && std::llabs(n.fireTime - when) <= 60;
      },
  });
});
}  // namespace

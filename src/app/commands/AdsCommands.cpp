// Scenario commands for the simulated ad network and consent service, and their launch steps:
//   ads start ok|fail|never          ads fill FORMAT ok|fail          ads show FORMAT ok|fail
//   ads latency S                    ads duration S
//   consent canRequest true|false    consent required true|false      consent error update|form "MESSAGE"
//   consent player true|false        consent answer accept|decline    consent status Unknown|...|Obtained
//   ads close
//   expect banner SLOT shown|hidden|none                              expect adshown FORMAT N
// The network's settings last for the whole file (across quit/kill and launch); its record
// starts afresh with each launch; the consent state lives in the data directory.
#include <cstdlib>
#include <optional>

#include "AdsManager/AdsManager.h"
#include "app/ScenarioApi.h"
#include "platform/ads/SimulatedAdNetwork.h"

namespace {
using Args = std::vector<ScenarioToken>;
using ads::AdFormat;

// Turns scenario words into settings, actions and checks on the simulated ad network and consent
// service, both reached through their get() objects. One static registration adds the launch steps
// and the commands. Each command reads its words twice: parse refuses what it cannot read, and run
// or check converts the same words again and dereferences the result without a test. The accepted
// words must therefore stay the same on both sides. Settings are written straight into the
// simulators, while expectations read the banner views and the network's record.
const char* const kFormats = "interstitial|static|rewarded|rewardedInterstitial|appOpen|banner|all";

// The formats a FORMAT word names ("all": every one).
std::optional<std::vector<AdFormat>> formatsNamed(const ScenarioToken& t) {
  // A quoted word is text, not a keyword, so "all" in quotes names no format.
  if (t.quoted) return std::nullopt;
  if (t.text == "all") {
    std::vector<AdFormat> every;
    // Relies on the AdFormat values running from 0 to kFormatCount - 1 without gaps; the same
    // numbers index the per-format arrays.
    for (int i = 0; i < ads::kFormatCount; ++i) every.push_back(static_cast<AdFormat>(i));
    return every;
  }
  if (auto f = ads::formatFromName(t.text)) return std::vector<AdFormat>{*f};
  return std::nullopt;
}

// Accepts exactly two spellings. A command with a third choice calls it again with that word given
// twice, as `ads start` does for never.
bool word(const ScenarioToken& t, const char* a, const char* b) { return !t.quoted && (t.text == a || t.text == b); }

std::optional<double> seconds(const ScenarioToken& t) {
  if (t.quoted || t.text.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(t.text.c_str(), &end);
  // Written as !(v >= 0) so that a NaN, which strtod accepts as a word, is refused along with
  // negatives; infinity falls to the upper limit. "2.5" gives 2.5, while "2s" stops at the s and
  // is refused.
  if (*end != '\0' || !(v >= 0) || v > 1e6) return std::nullopt;
  return v;
}

std::optional<int> wholeNumber(const ScenarioToken& t, int lo, int hi) {
  if (t.quoted || t.text.empty()) return std::nullopt;
  char* end = nullptr;
  long v = std::strtol(t.text.c_str(), &end, 10);
  // Both bounds are inclusive. A number too long for a long is clamped by strtol to its largest or
  // smallest value, which lies outside the bounds the callers here pass, so it is refused and not
  // wrapped.
  if (*end != '\0' || v < lo || v > hi) return std::nullopt;
  return static_cast<int>(v);
}

// fill / show: FORMAT ok|fail into one of the network's per-format switches.
ScenarioCommand perFormatSwitch(const char* name, std::array<bool, ads::kFormatCount> ads::NetworkSettings::*which) {
  // Built once and captured by value, because the parse function is called long after this
  // function has returned.
  std::string usage = std::string("usage: ") + name + " " + kFormats + " ok|fail";
  // The braces fill ScenarioCommand by position: name, when, parse, run, check. The empty last
  // entry makes this an action; the expectations below leave run empty instead.
  return {
      name,
      ScenarioCommand::When::AnyTime,
      [usage](const Args& a) -> std::string {
        if (a.size() != 2 || !formatsNamed(a[0]) || !word(a[1], "ok", "fail")) return usage;
        return "";
      },
      [which](const Args& a, ScenarioWorld&) -> std::string {
        auto formats = formatsNamed(a[0]);
        // The pointer to member picks the array and the settings are looked up at run time. `ads
        // fill all fail` writes false into every entry; `ads fill banner ok` changes one entry and
        // leaves the others as they were.
        for (AdFormat f : *formats)
          (ads::SimulatedAdNetwork::get().settings().*which)[static_cast<int>(f)] = a[1].text == "ok";
        return "";
      },
      {},
  };
}

ScenarioCommand delaySetting(const char* name, double ads::NetworkSettings::*which) {
  std::string usage = std::string("usage: ") + name + " S (seconds, 0 or more)";
  return {
      name,
      ScenarioCommand::When::SetupOnly,
      [usage](const Args& a) -> std::string { return a.size() == 1 && seconds(a[0]) ? "" : usage; },
      [which](const Args& a, ScenarioWorld&) -> std::string {
        // The optional holds a value here because parse accepted the same word through seconds().
        ads::SimulatedAdNetwork::get().settings().*which = *seconds(a[0]);
        return "";
      },
      {},
  };
}

ScenarioCommand consentSwitch(const char* name, bool ads::ConsentSettings::*which) {
  std::string usage = std::string("usage: ") + name + " true|false";
  return {
      name,
      ScenarioCommand::When::SetupOnly,
      [usage](const Args& a) -> std::string { return a.size() == 1 && word(a[0], "true", "false") ? "" : usage; },
      [which](const Args& a, ScenarioWorld&) -> std::string {
        // Anything but "true" means false, which is enough because parse let only the two words
        // through.
        ads::SimulatedConsent::get().settings().*which = a[0].text == "true";
        return "";
      },
      {},
  };
}

std::optional<ads::ConsentStatus> consentStatusNamed(const ScenarioToken& t) {
  using S = ads::ConsentStatus;
  // The spellings come from consentStatusName, so the words follow that function. A new status has
  // to be added to this list and to the usage text of `consent status`.
  for (S s : {S::Unknown, S::NotRequired, S::Required, S::Obtained})
    if (!t.quoted && t.text == ads::consentStatusName(s)) return s;
  return std::nullopt;
}

std::string describeBanner(const ads::BannerRecord& b) {
  // Being on screen is tested first, so a banner on screen reads "shown" whatever its loaded flag
  // says. One that is off screen also tells whether it had loaded, which helps to explain a failed
  // expectation.
  std::string state = b.onScreen ? "shown" : b.loaded ? "hidden" : "hidden (not loaded)";
  return state + ", unit \"" + b.unitId + "\", " + std::to_string(b.size.width) + "x" +
         std::to_string(b.size.height) + " at " + ads::positionName(b.position);
}

const ScenarioRegistration registration([] {
  registerScenarioLifecycle({
      [](const std::string&) {
        // A new file drops the settings too, so nothing set by the file before it carries over.
        ads::SimulatedAdNetwork::get().resetAll();
        ads::SimulatedConsent::get().resetAll();
      },
      [](const std::string& dataDir) {
        // Only the session is reset here, since the settings made before the launch must still
        // apply to it. The consent service is then opened on the directory this launch uses.
        ads::SimulatedAdNetwork::get().resetSession();
        ads::SimulatedConsent::get().open(dataDir);
      },
      {},
  });

  registerScenarioCommand({
      "ads start",
      ScenarioCommand::When::AnyTime,
      [](const Args& a) -> std::string {
        bool ok = a.size() == 1 && (word(a[0], "ok", "fail") || word(a[0], "never", "never"));
        return ok ? "" : "usage: ads start ok|fail|never";
      },
      [](const Args& a, ScenarioWorld&) -> std::string {
        using S = ads::StartAnswer;
        const std::string& t = a[0].text;
        // Never is the fall-through case, reached only for the one remaining word that parse
        // accepts.
        ads::SimulatedAdNetwork::get().settings().nextStart = t == "ok" ? S::Ok : t == "fail" ? S::Fail : S::Never;
        return "";
      },
      {},
  });
  // fill and showSucceeds are separate arrays of the same type, so one builder serves both
  // commands and a format can be told to load and yet fail to show.
  registerScenarioCommand(perFormatSwitch("ads fill", &ads::NetworkSettings::fill));
  registerScenarioCommand(perFormatSwitch("ads show", &ads::NetworkSettings::showSucceeds));
  registerScenarioCommand(delaySetting("ads latency", &ads::NetworkSettings::latency));
  registerScenarioCommand(delaySetting("ads duration", &ads::NetworkSettings::duration));
  registerScenarioCommand(consentSwitch("consent canRequest", &ads::ConsentSettings::canRequest));
  registerScenarioCommand(consentSwitch("consent required", &ads::ConsentSettings::required));

  // What a player does in the window: the form waits for an answer, a full-screen ad closes early.
  registerScenarioCommand(consentSwitch("consent player", &ads::ConsentSettings::playerAnswers));
  registerScenarioCommand({
      "consent answer",
      ScenarioCommand::When::AfterLaunch,
      [](const Args& a) -> std::string {
        return a.size() == 1 && word(a[0], "accept", "decline") ? "" : "usage: consent answer accept|decline";
      },
      [](const Args& a, ScenarioWorld&) -> std::string {
        auto& consent = ads::SimulatedConsent::get();
        // With no form waiting there is nothing to answer, so the step fails with this message and
        // the answer is not kept for a later form.
        if (!consent.formPending()) return "no consent form is waiting for an answer";
        consent.answerForm(a[0].text == "accept");
        return "";
      },
      {},
  });
  registerScenarioCommand({
      "consent status",
      ScenarioCommand::When::SetupOnly,
      [](const Args& a) -> std::string {
        return a.size() == 1 && consentStatusNamed(a[0]) ? "" : "usage: consent status Unknown|NotRequired|Required|Obtained";
      },
      [](const Args& a, ScenarioWorld& w) -> std::string {
        auto& consent = ads::SimulatedConsent::get();
        consent.open(w.dataDir());  // the launch reads it from there again
        // The service must be open on the data directory before this call, as the status belongs
        // to that directory.
        consent.storeStatus(*consentStatusNamed(a[0]));
        return "";
      },
      {},
  });
  registerScenarioCommand({
      "ads close",
      ScenarioCommand::When::AfterLaunch,
      [](const Args& a) -> std::string { return a.empty() ? "" : "usage: ads close"; },
      [](const Args&, ScenarioWorld&) -> std::string {
        auto& net = ads::SimulatedAdNetwork::get();
        // Reported as a failure, so a scenario that expects an ad to be up notices when it is not.
        if (!net.fullScreenOnScreen()) return "no full-screen ad is on screen";
        net.closeFullScreen();
        return "";
      },
      {},
  });

  registerScenarioCommand({
      "consent error",
      ScenarioCommand::When::SetupOnly,
      [](const Args& a) -> std::string {
        // The message must be a quoted string even when it is a single word, whereas update and
        // form must be bare.
        if (a.size() != 2 || !word(a[0], "update", "form") || !a[1].quoted)
          return "usage: consent error update|form \"MESSAGE\"";
        return "";
      },
      [](const Args& a, ScenarioWorld&) -> std::string {
        // The conditional yields a reference to one of two separate fields, so setting the update
        // message leaves the form message alone, and the other way round.
        auto& s = ads::SimulatedConsent::get().settings();
        (a[0].text == "update" ? s.updateError : s.formError) = a[1].text;
        return "";
      },
      {},
  });

  registerScenarioCommand({
      "expect banner",
      ScenarioCommand::When::AnyTime,
      [](const Args& a) -> std::string {
        // The slot's upper bound comes from kBannerSlotCount, but the range in the usage text is
        // typed by hand and has to be changed with it.
        if (a.size() != 2 || !wholeNumber(a[0], 1, AdsManager::kBannerSlotCount) || a[1].quoted ||
            (a[1].text != "shown" && a[1].text != "hidden" && a[1].text != "none"))
          return "usage: expect banner SLOT shown|hidden|none (SLOT 1-18)";
        return "";
      },
      {},
      [](const Args& a, ScenarioWorld&, std::string& expected, std::string& got) {
        int slot = *wholeNumber(a[0], 1, AdsManager::kBannerSlotCount);
        // The command may run at any time, so there may be no manager yet; that counts as "none"
        // and does not stop the check.
        AdsManager* m = AdsManager::instance.get();
        // Scenario slots count from 1 and the manager's from 0, so slot 1 asks for bannerView(0).
        const ads::BannerView* view = m ? m->bannerView(slot - 1) : nullptr;
        const ads::BannerRecord* rec = view ? ads::SimulatedAdNetwork::get().banner(view->id()) : nullptr;
        // "none" means that the slot has no view at all. A view without a network record, or with
        // a record that is off screen, counts as "hidden".
        std::string state = !view ? "none" : rec && rec->onScreen ? "shown" : "hidden";
        expected = "banner slot " + a[0].text + " " + a[1].text;
        // Says more than the compared state: it tells a missing manager from an empty slot and
        // describes the record when there is one. Only state decides the result.
        got = !view ? (m ? "no view" : "no advertising controller") : rec ? describeBanner(*rec) : "hidden";
        return state == a[1].text;
      },
  });

  registerScenarioCommand({
      "expect adshown",
      ScenarioCommand::When::AnyTime,
      [](const Args& a) -> std::string {
        if (a.size() != 2 || !formatsNamed(a[0]) || !wholeNumber(a[1], 0, 1 << 30))
          return std::string("usage: expect adshown ") + kFormats + " N";
        return "";
      },
      {},
      [](const Args& a, ScenarioWorld&, std::string& expected, std::string& got) {
        int shown = 0;
        auto formats = formatsNamed(a[0]);
        // "all" adds the formats up: two interstitials and one rewarded ad give 3.
        for (AdFormat f : *formats) shown += ads::SimulatedAdNetwork::get().shown(f);
        expected = a[1].text + " " + a[0].text + " ads shown";
        got = std::to_string(shown);
        // The count must be equal, not merely reached, so one ad too many fails as well.
        return shown == *wholeNumber(a[1], 0, 1 << 30);
      },
  });
});
}  // namespace

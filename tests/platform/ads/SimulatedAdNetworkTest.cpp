// The simulated ad network and consent service: answers on the real-time clock in the
// service step, the focus round trip of a full-screen ad, per-format settings, banner
// views on and off screen, consent kept in the data directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/core/TestBehaviours.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Debug.h"
#include "support/ProcessFixture.h"

namespace {

using namespace ads;
namespace fs = std::filesystem;

class NetworkTest : public ProcessFixture {
 protected:
  // The journal is one list shared by the tests, so entries of an earlier one have to go first. A
  // test may also call this in its middle to start over, as the refused shows do for each case.
  void SetUp() override {
    ProcessFixture::SetUp();
    Recorder::journal().clear();
  }
  static SimulatedAdNetwork& net() { return SimulatedAdNetwork::get(); }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) Engine::get().runFrame(1.0 / 60);
  }
  // Loads one ad of a format; the ad arrives after the latency.
  std::shared_ptr<FullScreenAd> loadOne(AdFormat f) {
    // Stays null when the load fails. The callback writes to this local by reference, so the
    // answer has to arrive before the method returns: 31 frames are one more than the 30 (0.5 s)
    // that the latency takes.
    std::shared_ptr<FullScreenAd> got;
    net().load(f, "unit", AdRequest{}, [&](std::shared_ptr<FullScreenAd> ad, const AdError*) { got = ad; });
    frames(31);
    return got;
  }
};

TEST_F(NetworkTest, LoadAnswersAfterItsLatencyOfRealTimeEvenWithTimeStopped) {
  Engine::get().setTimeScale(0);
  int answers = 0;
  net().load(AdFormat::Interstitial, "unit", AdRequest{}, [&](std::shared_ptr<FullScreenAd> ad, const AdError* e) {
    EXPECT_TRUE(ad);
    EXPECT_EQ(e, nullptr);
    ++answers;
  });
  frames(29);
  EXPECT_EQ(answers, 0);
  frames(1);  // 30 frames of 1/60 s: 0.5 s of real time
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(net().count("loaded", AdFormat::Interstitial), 1);
}

TEST_F(NetworkTest, FillIsPerFormatAndReadWhenTheLoadAnswers) {
  net().settings().fill[static_cast<int>(AdFormat::StaticInterstitial)] = false;
  std::shared_ptr<FullScreenAd> inter, stat;
  std::string error;
  net().load(AdFormat::Interstitial, "a", AdRequest{}, [&](auto ad, const AdError*) { inter = ad; });
  net().load(AdFormat::StaticInterstitial, "b", AdRequest{}, [&](auto ad, const AdError* e) {
    stat = ad;
    if (e) error = e->message;
  });
  frames(31);
  EXPECT_TRUE(inter);
  EXPECT_FALSE(stat);
  EXPECT_EQ(error, "No fill.");
  EXPECT_EQ(net().count("load failed", AdFormat::StaticInterstitial), 1);
}

TEST_F(NetworkTest, ShownAdRecordsImpressionTakesFocusThenClosesAndGivesItBack) {
  // The recorder writes its callbacks to the journal under its label, such as app.Focus(false).
  // One frame runs first so that whatever it writes at its start falls before the clear below.
  GameObject::Create("App")->AddComponent<Recorder>()->label = "app";
  frames(1);
  auto ad = loadOne(AdFormat::Rewarded);
  ASSERT_TRUE(ad);
  ASSERT_TRUE(ad->canShowAd());
  auto& j = Recorder::journal();
  j.clear();
  // The ad's events go into the same journal as the focus callbacks, which lets the checks compare
  // their order.
  ad->onImpressionRecorded = [&] { j.push_back("impression"); };
  ad->onFullScreenContentClosed = [&] { j.push_back("closed"); };
  bool earned = false;
  ad->show([&](const Reward&) { earned = true; });
  EXPECT_EQ(net().shown(AdFormat::Rewarded), 1);
  EXPECT_FALSE(ad->canShowAd());
  // Takes what was written since the last call, without the per-frame updates, and empties the
  // journal, so each check sees only its own stretch of frames.
  auto events = [&] {
    std::vector<std::string> e;
    for (auto& x : j)
      if (x != "app.Update") e.push_back(x);
    j.clear();
    return e;
  };
  frames(1);
  EXPECT_EQ(events(), (std::vector<std::string>{"impression", "app.Focus(false)"}));
  // The impression came in the frame before; 119 more frames are about 1.983 s, so the ad is still
  // on screen and silent.
  frames(119);
  EXPECT_TRUE(events().empty());
  frames(1);  // 2 s after the impression
  EXPECT_EQ(events(), (std::vector<std::string>{"closed", "app.Focus(true)"}));
  EXPECT_TRUE(earned);
  EXPECT_EQ(net().fullScreenOnScreen(), 0u);
}

// The player's close (the window's close mark) ends the ad early, once: closed event,
// then the focus back, in the next service step; the timed close later does nothing.
TEST_F(NetworkTest, PlayerClosesTheAdEarlyOnce) {
  GameObject::Create("App")->AddComponent<Recorder>()->label = "app";
  frames(1);
  auto ad = loadOne(AdFormat::Interstitial);
  ASSERT_TRUE(ad);
  auto& j = Recorder::journal();
  int closed = 0;
  ad->onFullScreenContentClosed = [&] { ++closed; j.push_back("closed"); };
  ad->show(nullptr);
  // Half a second in, well before the timed close at 2 s. The clear then drops the focus loss from
  // the start of the ad, leaving only what the early close causes.
  frames(30);
  j.clear();
  net().closeFullScreen();
  frames(1);
  std::vector<std::string> e;
  for (auto& x : j)
    if (x != "app.Update") e.push_back(x);
  EXPECT_EQ(e, (std::vector<std::string>{"closed", "app.Focus(true)"}));
  EXPECT_EQ(net().fullScreenOnScreen(), 0u);
  net().closeFullScreen();  // nothing on screen: nothing happens
  // 2.5 s more, past the moment of the timed close, which must not raise the event a second time.
  frames(150);
  EXPECT_EQ(closed, 1);
}

TEST_F(NetworkTest, RefusedShowsRaiseTheFailedEventAndAreNotCounted) {
  struct Case {
    const char* what;
    std::function<void(FullScreenAd&)> prepare;
    const char* message;
  };
  std::vector<Case> cases = {
      {"show setting", [](FullScreenAd&) { net().settings().showSucceeds[1] = false; }, "The ad could not be shown."},
      {"destroyed", [](FullScreenAd& a) { a.destroy(); }, "The ad was destroyed."},
      {"shown twice", [](FullScreenAd& a) { a.show(); }, "The ad has already been shown."},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case switches off a setting of the shared network, so each case begins with the
    // set-up again.
    SetUp();
    auto ad = loadOne(AdFormat::Interstitial);
    ASSERT_TRUE(ad);
    c.prepare(*ad);
    // Read after prepare, because in the shown-twice case the first show succeeds and is counted;
    // only the refused one must leave the number alone.
    int before = net().shown(AdFormat::Interstitial);
    std::string failure;
    ad->onFullScreenContentFailed = [&](const AdError& e) { failure = e.message; };
    ad->show();
    frames(1);
    EXPECT_EQ(failure, c.message);
    EXPECT_EQ(net().shown(AdFormat::Interstitial), before);
    EXPECT_FALSE(ad->canShowAd());
  }
}

TEST_F(NetworkTest, StartAnswerAppliesToTheNextStartOnly) {
  net().settings().nextStart = StartAnswer::Fail;
  std::vector<bool> answers;
  auto start = [&] { net().initialize([&](const InitializationStatus* s) { answers.push_back(s != nullptr); }); };
  start();
  frames(1);
  start();
  frames(1);
  net().settings().nextStart = StartAnswer::Never;
  start();
  frames(10);
  // The second start succeeds without a new setting, as the first used Fail up. The third is
  // counted as a start though it never answers.
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_EQ(net().count("initialize"), 3);
}

TEST_F(NetworkTest, BannerGoesOnScreenWhenLoadedAndWithEachShowAfterThat) {
  auto view = net().createBanner("b", AdSize::anchoredAdaptive(AdSize::kFullWidth), AdPosition::Bottom);
  const BannerRecord* rec = net().banner(view->id());
  ASSERT_TRUE(rec);
  EXPECT_EQ(rec->size.width, 1280);
  EXPECT_EQ(rec->size.height, 90);
  int loaded = 0;
  view->onBannerAdLoaded = [&] { ++loaded; };
  view->show();  // not loaded yet: nothing to show
  view->loadAd(AdRequest{});
  frames(15);
  view->loadAd(AdRequest{});  // the newer load supersedes the pending one
  // 31 frames after the first load but only 16 after the second: a first load still alive would
  // have answered by now.
  frames(16);
  EXPECT_EQ(loaded, 0);
  EXPECT_FALSE(net().banner(view->id())->onScreen);
  // Now 31 frames after the second load, which puts the banner on screen without another show.
  frames(15);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(net().banner(view->id())->onScreen);
  view->hide();
  EXPECT_FALSE(net().banner(view->id())->onScreen);
  view->show();
  EXPECT_TRUE(net().banner(view->id())->onScreen);
  // One for the load and one for the show after hide; the show before the load counts for nothing.
  EXPECT_EQ(net().shown(AdFormat::Banner), 2);
  view->destroy();
  EXPECT_TRUE(net().banner(view->id())->destroyed);
  EXPECT_FALSE(net().banner(view->id())->onScreen);
}

TEST_F(NetworkTest, ANewSessionDropsAnswersStillPending) {
  int answers = 0;
  net().load(AdFormat::AppOpen, "u", AdRequest{}, [&](auto, const AdError*) { ++answers; });
  net().resetSession();
  frames(40);
  EXPECT_EQ(answers, 0);
  EXPECT_TRUE(net().record().empty());
}

// ---- consent ----

class ConsentTest : public NetworkTest {
 protected:
  void SetUp() override {
    NetworkTest::SetUp();
    dir = fs::temp_directory_path() / ("consent-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Runs one consent pass as the consent component does; returns the error, if any.
  std::optional<std::string> gather() {
    // Three outcomes: no value when the pass went through, the message of an error, or this text
    // when no answer came within the frames below.
    std::optional<std::string> result = "unanswered";
    auto& c = SimulatedConsent::get();
    c.update({}, [&](const FormError* e) {
      if (e) { result = e->message; return; }
      // With ads already allowed the form step is skipped, which is why a remembered consent shows
      // no form.
      if (c.canRequestAds()) { result.reset(); return; }
      c.loadAndShowConsentFormIfRequired([&](const FormError* fe) {
        if (fe) result = fe->message;
        else result.reset();
      });
    });
    frames(3);
    return result;
  }
  fs::path dir;
};

TEST_F(ConsentTest, ConsentGivenThroughTheFormIsRememberedByTheNextLaunch) {
  auto& c = SimulatedConsent::get();
  c.settings().required = true;
  c.open(dir.string());
  EXPECT_FALSE(c.canRequestAds());
  EXPECT_EQ(gather(), std::nullopt);
  EXPECT_EQ(c.formsShown(), 1);
  EXPECT_EQ(c.consentStatus(), ConsentStatus::Obtained);

  // Opening again begins a new session on the same file: the stored consent counts, while the
  // number of forms shown starts at 0.
  c.open(dir.string());  // a new launch
  EXPECT_TRUE(c.canRequestAds());
  EXPECT_EQ(gather(), std::nullopt);
  EXPECT_EQ(c.formsShown(), 0);

  c.reset();
  c.open(dir.string());
  EXPECT_FALSE(c.canRequestAds());
}

// With the player answering (the window), the form waits: nothing goes on until the
// answer, and either answer is recorded and remembered.
TEST_F(ConsentTest, FormWaitsForThePlayersAnswer) {
  for (bool accept : {true, false}) {
    auto& c = SimulatedConsent::get();
    // Without a full reset and an empty directory the second round would find the first round's
    // answer, and no form would wait.
    c.resetAll();
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.settings().required = true;
    c.settings().playerAnswers = true;
    c.open(dir.string());
    EXPECT_EQ(gather(), "unanswered") << accept;
    EXPECT_TRUE(c.formPending());
    frames(60);
    EXPECT_TRUE(c.formPending());
    c.answerForm(accept);
    EXPECT_FALSE(c.formPending());
    // A refusal gives the same status as a consent and lets ads be requested too; only
    // lastAnswerAccepted tells them apart.
    EXPECT_EQ(c.consentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(c.lastAnswerAccepted(), accept);
    c.open(dir.string());  // a new launch asks no more
    EXPECT_TRUE(c.canRequestAds());
  }
}

TEST_F(ConsentTest, ErrorsAnswerWithTheirMessageAndCanRequestStillDecides) {
  auto& c = SimulatedConsent::get();
  c.settings().updateError = "offline";
  EXPECT_EQ(gather(), "offline");
  EXPECT_TRUE(c.canRequestAds());
  // An update error ends the pass before the form, so it has to go for the form error to be
  // reached.
  c.settings().updateError.reset();
  c.settings().required = true;
  c.settings().formError = "form broke";
  EXPECT_EQ(gather(), "form broke");
  EXPECT_FALSE(c.canRequestAds());
  // gather gives no error here although ads stay forbidden: its empty result means that the pass
  // ran through, not that ads may be requested.
  c.settings() = ConsentSettings{};
  c.settings().canRequest = false;
  EXPECT_EQ(gather(), std::nullopt);
  EXPECT_FALSE(c.canRequestAds());
}

TEST_F(ConsentTest, DamagedFileIsReportedReadAsNoConsentAndLeftInPlace) {
  { std::ofstream(dir / SimulatedConsent::fileName()) << "status Maybe\n"; }
  auto& c = SimulatedConsent::get();
  c.settings().required = true;
  c.open(dir.string());
  EXPECT_EQ(c.consentStatus(), ConsentStatus::Unknown);
  // Calling back() on an empty list is undefined, so the test stops here if nothing was logged.
  ASSERT_FALSE(Log::get().entries().empty());
  EXPECT_NE(Log::get().entries().back().text.find("consent.txt: expected 'status "), std::string::npos);
  std::ifstream in(dir / SimulatedConsent::fileName());
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "status Maybe\n");
}

}  // namespace

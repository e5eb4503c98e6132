// The advertising controller on the simulated network: the SDK start's single flight,
// the foreground step on scaled time, the rewarded-interstitial payout without the coin
// counter, unit identifiers, banner identifiers in turn, the loader's percentages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AdsCalling.h"
#include "AdsManager/AdOutcomes.h"
#include "AdsManager/AdsManager.h"
#include "AdsManager/UmpManager.h"
#include "CoinsCanvas/CurrentButton.h"
#include "InternetChecking.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/ProcessState.h"
#include "platform/store/PlayerPrefs.h"
#include "support/ProcessFixture.h"

namespace {

using ads::AdFormat;
using ads::SimulatedAdNetwork;

// Runs the advertising controller, the start-up loader and a banner-calling panel against a
// simulated network and checks what they leave behind. Scenarios that need the controller build it
// with makeStartup, advance frames with seconds, then read the network's record, the log, the
// stored score or the controller itself. Engine, network, consent and log are process-wide
// objects, so a setting such as nextStart or reachability has to be in place before the frames or
// the Restart that use it. Loops that need a clean process for every case call SetUp again
// themselves.
class AdsManagerTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    Engine& e = Engine::get();
    e.setBuildScenes({{"startup", "startup"}, {"menu", "menu"}, {"gameplay", "gameplay"}});
    // The builder adds nothing to a scene, so a scene change brings in no objects and a test works
    // only with what it created.
    e.setSceneBuilder([](const std::string&, Scene&) { return std::string(); });
  }
  static SimulatedAdNetwork& net() { return SimulatedAdNetwork::get(); }
  static void seconds(double s) {
    // Time becomes whole frames of 1/60 second: 0.1 gives 6 frames, 2.1 gives 126. Rounding rather
    // than truncating keeps a product that lands just under a whole number from losing a frame.
    for (long i = 0, n = std::lround(s * 60); i < n; ++i) Engine::get().runFrame(1.0 / 60);
  }
  static int logCount(const std::string& text) {
    int n = 0;
    for (auto& e : Log::get().entries()) n += e.text == text;
    return n;
  }
  // The start-up scene's two parts, made in code: the loader and the advertising controller.
  AdsManager* makeStartup() {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("NoInternetPanel", canvas);
    // Hidden from the outset, so a test that wants the panel showing has to activate it.
    panel->SetActive(false);
    auto* loader = canvas->AddComponent<InternetChecking>();
    loader->_internetPanel = panel;
    loader->loadingBar = GameObject::Create("Bar", canvas)->AddComponent<Image>();
    loader->percentageText = GameObject::Create("Percent", canvas)->AddComponent<Text>();
    GameObject* host = GameObject::Create("AdsManager");
    // The fields are filled in after AddComponent but before any frame runs. Tests rely on that
    // gap to replace ShowTestAds or an identifier before calling seconds.
    auto* ads = host->AddComponent<AdsManager>();
    ads->ShowTestAds = true;
    ads->_consentController = host->AddComponent<UmpManager>();
    return ads;
  }
};

TEST_F(AdsManagerTest, SecondStartWhilePendingDoesNothingAndAFailedStartMayRunAgain) {
  net().settings().nextStart = ads::StartAnswer::Fail;
  AdsManager* ads = makeStartup();
  seconds(0.1);
  EXPECT_EQ(logCount("AdNetwork initialization failed."), 1);
  // The optional has three states: empty means no start is under way, false means one is pending,
  // and true is left for a finished one. A failure has to return it to empty, or the Restart below
  // would be refused.
  EXPECT_FALSE(AdsManager::_isInitialized.has_value());
  EXPECT_EQ(net().count("initialize"), 1);

  // An answer that never comes holds the start pending, so the second Restart is certain to meet
  // it.
  net().settings().nextStart = ads::StartAnswer::Never;
  ads->Restart();
  EXPECT_EQ(AdsManager::_isInitialized, std::optional<bool>(false));
  EXPECT_EQ(net().count("initialize"), 2);
  ads->Restart();  // a start is under way: consent runs again, the SDK is not asked again
  seconds(0.1);
  EXPECT_EQ(net().count("initialize"), 2);
  // One consent update from the first start and one from each Restart make three, against two SDK
  // starts.
  EXPECT_EQ(ads::SimulatedConsent::get().updates(), 3);
}

TEST_F(AdsManagerTest, SecondControllerRemovesItselfAndLeavesTheFirstRegistered) {
  AdsManager* first = makeStartup();
  // Held through a Ref because the object is destroyed during the frames below; the Ref then tests
  // false, where a raw pointer would dangle.
  Ref<AdsManager> second = GameObject::Create("Another")->AddComponent<AdsManager>();
  seconds(0.1);
  EXPECT_EQ(AdsManager::instance.get(), first);
  EXPECT_EQ(net().count("initialize"), 1);
  EXPECT_FALSE(second);
}

TEST_F(AdsManagerTest, ForegroundStepArmedWhileTimeStandsStillWaitsUntilTimeRuns) {
  makeStartup();
  seconds(2);
  ASSERT_TRUE(AdsManager::instance->IsAppOpenAdAvailable());
  Engine::get().setTimeScale(0);  // a failed level
  // Losing and regaining focus arms the step. The 60 frames after it add no scaled time, so no ad
  // appears; once the scale is 1 again, three frames are enough.
  Engine::get().sendFocus(false);
  Engine::get().sendFocus(true);
  seconds(1);
  EXPECT_EQ(net().shown(AdFormat::AppOpen), 0);
  Engine::get().setTimeScale(1);
  seconds(0.05);
  EXPECT_EQ(net().shown(AdFormat::AppOpen), 1);
}

TEST_F(AdsManagerTest, RewardedInterstitialPaysOnCloseEvenWithoutCoinCounterOrButtonRecord) {
  for (bool withButton : {false, true}) {
    SCOPED_TRACE(withButton ? "selected-button record only" : "neither");
    // Starts the pass from a clean process. Without it the second pass would inherit the first
    // one's counts, and shown could not be 1 again.
    SetUp();
    makeStartup();
    if (withButton) {
      GameObject* b = GameObject::Create("ButtonRecord");
      // Keeps the record alive through any scene load during the wait that follows.
      b->DontDestroyOnLoad();
      b->AddComponent<CurrentButton>();
    }
    seconds(3.2);
    ASSERT_TRUE(AdsManager::instance->CheckIfAdmobRewardInterAdIsLoaded());
    PlayerPrefs::SetInt("score", 40);
    AdsManager::instance->ShowAdmobRewardedInterstitial();
    seconds(2.1);
    EXPECT_EQ(net().shown(AdFormat::RewardedInterstitial), 1);
    // The payout is 500 on top of the 40 stored above.
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 540);
    // No menu controller here: the interstitial hand-off has nothing to do either.
    AdsManager::instance->showAdmobInterstitial();
    seconds(2.1);
    EXPECT_EQ(net().shown(AdFormat::Interstitial), 1);
    EXPECT_EQ(logCount("_selectedPanel"), 0);
  }
}

// What happened is published in the order it happened, and the controller's own steps are
// done by then: a subscriber sees the ad no longer showing when it hears of a close.
TEST_F(AdsManagerTest, OutcomesArePublishedAsTheyHappen) {
  std::vector<std::string> heard;
  // Both tables are indexed by the enum's numeric value, so their order must follow the
  // declarations in AdOutcome; reordering either side would mislabel what was heard.
  const char* names[] = {"interstitial", "static", "rewarded video", "rewarded interstitial", "app open"};
  const char* whats[] = {"reward", "closed", "load failed", "show failed"};
  // The callback writes to heard by reference. Since heard is declared before the handle, it is
  // destroyed after it.
  Hook h = AdOutcomes::Subscribe([&](const AdOutcome& o) {
    heard.push_back(std::string(whats[static_cast<int>(o.what)]) + " " + names[static_cast<int>(o.ad)]);
    if (o.what == AdOutcome::What::Closed) {
      EXPECT_FALSE(AdsManager::instance->isAdAlreadyShowing);
    }
  });
  net().settings().fill[static_cast<int>(AdFormat::StaticInterstitial)] = false;
  makeStartup();
  seconds(4);  // every format's first load has answered
  EXPECT_NE(std::find(heard.begin(), heard.end(), "load failed static"), heard.end());
  // Drops the messages from loading, so the exact comparison below covers only the three shows.
  heard.clear();
  AdsManager::instance->ShowAdmobRewardedVideoAd();
  seconds(2.1);
  AdsManager::instance->showAdmobInterstitial();
  seconds(2.1);
  net().settings().showSucceeds[static_cast<int>(AdFormat::RewardedInterstitial)] = false;
  AdsManager::instance->ShowAdmobRewardedInterstitial();
  seconds(0.2);
  EXPECT_EQ(heard, (std::vector<std::string>{"reward rewarded video", "closed rewarded video", "closed interstitial",
                                             "show failed rewarded interstitial"}));
  // The score is still 0 after the rewarded video too: its reward is published without touching
  // this value.
  EXPECT_EQ(PlayerPrefs::GetInt("score"), 0) << "a rewarded interstitial that never showed pays nothing";
}

TEST_F(AdsManagerTest, FullScreenUnitIdentifierFallsBackToTheNetworksTestIdentifier) {
  struct Case {
    bool testAds;
    std::string configured, expected;
  };
  const std::string test = net().testUnitId(AdFormat::Interstitial);
  for (const Case& c : {Case{false, "", test}, Case{false, "ours/inter", "ours/inter"}, Case{true, "ours/inter", test}}) {
    SCOPED_TRACE(c.configured + (c.testAds ? " with test ads" : ""));
    SetUp();
    AdsManager* ads = makeStartup();
    ads->ShowTestAds = c.testAds;
    ads->admobInterstitialID = c.configured;
    // Long enough for the SDK to be ready, yet short enough that no load has been made. The single
    // load counted below therefore comes from the show call, and the loop may hold every load
    // record to one identifier.
    seconds(0.1);
    ASSERT_TRUE(ads->adsReady());
    ads->showAdmobInterstitial();  // nothing held: asks for a load
    ASSERT_EQ(net().count("load", AdFormat::Interstitial), 1);
    for (auto& e : net().record()) {
      if (e.what != "load") continue;
      EXPECT_EQ(e.unitId, c.expected);
    }
  }
}

TEST_F(AdsManagerTest, BannerIdentifiersTakenInTurnWithAnEmptyEntryReplacedByTheFirst) {
  AdsManager* ads = makeStartup();
  ads->ShowTestAds = false;
  ads->admobBannerID = {"first", "", "third"};
  seconds(0.1);
  // No frame runs between calls, so every view is still pending when the next replaces it. Turns 0
  // to 5 pick entries 0, 1, 2, 0, 1, 2; entry 1 is empty and yields the first, and five of the six
  // views end up destroyed.
  for (int i = 0; i < 6; ++i) ads->showAdMobBannerTop();  // each replaces the pending view
  std::vector<std::string> used;
  int destroyed = 0;
  for (auto& b : net().banners()) {
    used.push_back(b.unitId);
    destroyed += b.destroyed;
  }
  EXPECT_EQ(used, (std::vector<std::string>{"first", "first", "third", "first", "first", "third"}));
  EXPECT_EQ(destroyed, 5);

  struct Case {
    const char* what;
    std::vector<std::string> ids;
  };
  for (const Case& c : {Case{"no identifiers", {}}, Case{"only empty identifiers", {"", ""}}}) {
    SCOPED_TRACE(c.what);
    ads->admobBannerID = c.ids;
    ads->showAdMobBannerBottom();
    ads->showAdMobRectangleBannerTopRight();
    EXPECT_EQ(ads->bannerView(3), nullptr);
    EXPECT_EQ(ads->bannerView(7), nullptr);
  }
  // The network keeps destroyed banners in its list, so a count still at six proves that the four
  // calls above requested nothing.
  EXPECT_EQ(net().banners().size(), 6u);
}

TEST_F(AdsManagerTest, PercentagesRoundHalvesToTheEvenNeighbour) {
  struct Case {
    float progress;
    int percent;
  };
  // Eighths are exact in binary and give true halves: 12.5 goes down to 12, 37.5 up to 38, 62.5
  // down to 62 and 87.5 up to 88. Rounding halves upward would turn 12 into 13 and 62 into 63.
  for (const Case& c : {Case{0, 0}, Case{0.125f, 12}, Case{0.25f, 25}, Case{0.375f, 38}, Case{0.5f, 50},
                        Case{0.625f, 62}, Case{0.875f, 88}, Case{0.994f, 99}, Case{0.995f, 100}, Case{1, 100}}) {
    SCOPED_TRACE(c.progress);
    EXPECT_EQ(InternetChecking::percentFor(c.progress), c.percent);
  }
  // The engine's own steps: 0.1125 per frame divided by 0.9, computed in floats.
  EXPECT_EQ(InternetChecking::percentFor(0.1125f / 0.9f), 12);
  // Three steps make 0.3375 / 0.9 = 0.375, so 37.5 percent becomes 38; five and seven steps reach
  // 62.5 and 87.5. Float error in the division must not tip these over the half.
  EXPECT_EQ(InternetChecking::percentFor((0.1125f * 3) / 0.9f), 38);
  EXPECT_EQ(InternetChecking::percentFor((0.1125f * 5) / 0.9f), 62);
  EXPECT_EQ(InternetChecking::percentFor((0.1125f * 7) / 0.9f), 88);
}

}  // namespace

namespace {

// Counts how often its object becomes active, which exposes a panel being shown a second time.
class PanelCounter : public Behaviour {
 public:
  int enables = 0;
  void OnEnable() override { ++enables; }
};

TEST_F(AdsManagerTest, OfflineStartWithThePanelAlreadyShownLogsButDoesNotShowItAgain) {
  Device::get().reachability = NetworkReachability::NotReachable;
  AdsManager* ads = makeStartup();
  GameObject* panel = InternetChecking::Instance->_internetPanel.get();
  // Added while the panel is inactive, so the activation on the next line is the first one
  // counted.
  auto* counter = panel->AddComponent<PanelCounter>();
  panel->SetActive(true);
  ASSERT_EQ(counter->enables, 1);
  seconds(0.1);
  EXPECT_EQ(counter->enables, 1);
  EXPECT_EQ(logCount("No internet connection available."), 1);
  // Restart checks the connection within the call itself: the second message is expected with no
  // frame run in between.
  ads->Restart();
  EXPECT_EQ(counter->enables, 1);
  EXPECT_EQ(logCount("No internet connection available."), 2);
  // Being offline stops the start before consent, so neither consent nor the SDK is asked, even
  // after Restart.
  EXPECT_EQ(net().count("initialize"), 0);
  EXPECT_EQ(ads::SimulatedConsent::get().updates(), 0);
}

}  // namespace

namespace {

TEST_F(AdsManagerTest, AdsCallingShowsTheBottomLeftRectangleWhileActiveAndHidesOnlyItsView) {
  AdsManager* ads = makeStartup();
  seconds(0.1);
  GameObject* panel = GameObject::Create("PausePanel");
  panel->DontDestroyOnLoad();
  panel->SetActive(false);
  // Attached while the panel is inactive, so the component first becomes enabled at the
  // SetActive(true) below, as it would when a pause panel opens.
  panel->AddComponent<AdsCalling>();
  panel->SetActive(true);
  seconds(0.6);
  const ads::BannerView* view = ads->bannerView(8);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(net().banner(view->id())->onScreen);
  panel->SetActive(false);
  EXPECT_FALSE(net().banner(view->id())->onScreen);
  // Hiding the panel takes the view off screen but leaves the controller's own showing flag for
  // slot 8 set, so the two may disagree while the panel is closed.
  EXPECT_TRUE(ads->bannerShowing<8>());
  panel->SetActive(true);  // loaded already: shown again at once, same view
  EXPECT_EQ(ads->bannerView(8), view);
  EXPECT_TRUE(net().banner(view->id())->onScreen);
}

}  // namespace

/*
 * Runs the game's ads and, on the way, the start of the game itself: memory and network checks,
 * then consent, then ad SDK initialization, each of which can end in loading the menu scene.
 * Full-screen formats share one load, show and event skeleton driven by a traits table; banners
 * share another driven by a table of slots. SDK callbacks hold a Ref to the controller and do
 * nothing to it once it is gone. Their results land in a few flags that decide whether an app-open
 * ad may appear, and full-screen results are also published through AdOutcomes. The tables are
 * tied together by index, so their order matters.
 */
#include "AdsManager/AdsManager.h"

#include <utility>

#include "AdsManager/UmpManager.h"
#include "InternetChecking.h"

#include "platform/core/Debug.h"
#include "platform/core/Device.h"

using ads::AdFormat;
using ads::AdPosition;
using ads::AdSize;

Ref<AdsManager> AdsManager::instance;
// Three states: empty means not started or failed, false means initialization is under way, true
// means the SDK is ready. Being static, it outlives any one controller.
std::optional<bool> AdsManager::_isInitialized;
// Hooks the reset into ProcessState, so a simulated fresh process starts with the empty state
// again. The comma expression exists only to run the registration during static initialization.
static const bool kInitializedReset = (ProcessState::add([] { AdsManager::_isInitialized.reset(); }), true);

// ------------------------------------------------------------------ shared gates

namespace {
// The conditions under which a show or a loaded test gives up at once; each format picks one for
// either use in its traits row.
enum class Gate { AdsOffForLowMemory, NotReadyOrLowMemory, LowMemory };

// True means stop. NotReadyOrLowMemory is the only gate here that also asks whether the SDK is
// ready; the other two leave that to isReady and the load functions.
bool gateClosed(const AdsManager& m, Gate g) {
  switch (g) {
    case Gate::AdsOffForLowMemory: return m.adsOffForLowMemory();
    case Gate::NotReadyOrLowMemory: return !m.adsReady() || m.lowMemoryDevice();
    case Gate::LowMemory: return m.lowMemoryDevice();
  }
  // Reached only by a value outside the enum, which counts as closed.
  return true;
}
}  // namespace

// ------------------------------------------------------------------ start-up

void AdsManager::Awake() {
  // The first controller wins. A later one destroys its object and returns before touching the
  // shared instance, and Start repeats the check because the object lives on until the frame ends.
  if (instance && instance.get() != this) {
    Object::Destroy(&gameObject());
    return;
  }
  instance = this;
  gameObject().DontDestroyOnLoad();
  // Assigned on waking, so a value given earlier to the registered minMemSize field does not last.
  minMemSize = 1024;
  memSize = static_cast<float>(SystemInfo::systemMemorySize());
}

namespace {
// Null when the loader or its panel is missing, which is logged on each call. Callers must check
// the result.
GameObject* internetPanel() {
  InternetChecking* loader = InternetChecking::Instance.get();
  GameObject* panel = loader ? loader->_internetPanel.get() : nullptr;
  if (!panel) Debug::LogError("AdsManager: the start-up scene has no loader with a no-internet panel");
  return panel;
}
}  // namespace

// With ads off for low memory, consent and the SDK are skipped and the menu loads directly.
// Otherwise the menu waits for the consent and initialization chain; with no network nothing more
// happens here until Restart is called.
void AdsManager::Start() {
  if (instance.get() != this) return;  // a second controller, going away at the end of this frame
  if (adsOffForLowMemory()) {
    loadMenuScene();
    return;
  }
  // Set before consent and loading begin, because the handlers below change plain fields and
  // engine objects without any locking.
  ads::AdSdk::get().setRaiseAdEventsOnMainThread(true);
  if (networkGate(false)) InitializeGoogleMobileAdsConsent();
}

// If consent already allows requests, initialization begins at once and consent is gathered again
// afterwards. The second attempt that afterConsent then makes returns early, unless the first has
// already failed and emptied _isInitialized.
void AdsManager::Restart() {
  if (!networkGate(true)) return;
  if (_consentController && _consentController->CanRequestAds()) InitializeGoogleMobileAds();
  InitializeGoogleMobileAdsConsent();
}

// Answers whether the device is online and keeps the no-internet panel in step with that. A
// missing panel does not change the answer, and retry affects only the Wi-Fi log line.
bool AdsManager::networkGate(bool retry) {
  GameObject* panel = internetPanel();
  switch (Application::internetReachability()) {
    case NetworkReachability::NotReachable:
      Debug::Log("No internet connection available.");
      if (panel && !panel->activeInHierarchy()) panel->SetActive(true);
      return false;
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      Debug::Log("Connected via mobile data.");
      if (panel) panel->SetActive(false);
      return true;
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      if (panel) panel->SetActive(false);
      if (retry) Debug::Log("Connected via Wi-Fi.");
      return true;
  }
  // A value outside the enum is treated as offline, though the panel is left as it was.
  return false;
}

// A consent error is only logged: afterConsent runs either way and goes by CanRequestAds, so leave
// obtained earlier can still count. With no consent controller it finds no leave to request ads
// and falls through to the menu.
void AdsManager::InitializeGoogleMobileAdsConsent() {
  if (!_consentController) {
    Debug::LogError("AdsManager: _consentController is not set");
    afterConsent();
    return;
  }
  // The answer may come after this controller is destroyed, so the callback checks the Ref before
  // calling back into it.
  Ref<AdsManager> self(this);
  _consentController->GatherConsent([self](std::optional<std::string> error) {
    if (error) {
      Debug::LogError("Failed to gather consent with error: " + *error);
    } else {
      Debug::Log(ads::AdSdk::get().name() + " consent updated: " +
                 ads::consentStatusName(ads::ConsentSdk::get().consentStatus()));
    }
    if (AdsManager* m = self.get()) m->afterConsent();
  });
}

// The menu is loaded from here only if no initialization has begun. When _isInitialized is false,
// the pending initialization callback will load the menu, and when it is true that has already
// been dealt with.
void AdsManager::afterConsent() {
  if (_consentController && _consentController->CanRequestAds()) {
    InitializeGoogleMobileAds();
  } else if (!_isInitialized.has_value() && !menuLoadStarted_) {
    // Without leave to request ads nothing would ever load the menu.
    Debug::Log("Ads may not be requested: loading the menu without ads.");
    loadMenuScene();
  }
}

void AdsManager::InitializeGoogleMobileAds() {
  if (_isInitialized.has_value()) return;
  // Set before the SDK is called, so another call made while this one is pending returns at the
  // check above.
  _isInitialized = false;
  Ref<AdsManager> self(this);
  ads::AdSdk::get().initialize([self](const ads::InitializationStatus* status) {
    const std::string name = ads::AdSdk::get().name();
    if (status) {
      Debug::Log(name + " initialization complete.");
      _isInitialized = true;
      if (AdsManager* m = self.get()) m->OnInitializationComplete();
    } else {
      Debug::LogError(name + " initialization failed.");
      // Back to empty rather than false, so that a later Restart can try again. The menu loads
      // meanwhile without ads.
      _isInitialized.reset();
      if (AdsManager* m = self.get()) m->loadMenuScene();
    }
  });
}

// Spreads the first loads out: the interstitial after 0.5 s, app-open after 1 s, rewarded
// interstitial after 2.5 s, then rewarded video and static interstitial after 3 s. The menu does
// not wait for them. The strings must match names given to t.method in Register.
void AdsManager::OnInitializationComplete() {
  Invoke("LoadVideoAD", 3);
  Invoke("loadAdMobInterstital", 0.5f);
  Invoke("loadAdMobRewardedInterstitial", 2.5f);
  Invoke("LoadAppOpenAd", 1);
  Invoke("loadAdMobStaticInterstital", 3);
  loadMenuScene();
}

void AdsManager::loadMenuScene() {
  // Once per run: a start that succeeds after a retry must not load the menu a second time.
  if (menuLoadStarted_) return;
  InternetChecking* loader = InternetChecking::Instance.get();
  // Returns before menuLoadStarted_ is set, so a later call can still load the menu once a loader
  // exists.
  if (!loader) {
    Debug::LogError("AdsManager: no start-up loader to load the menu with");
    return;
  }
  menuLoadStarted_ = true;
  // The routine belongs to the loader but is started on this controller, which Awake marked to
  // survive scene loads.
  StartCoroutine(loader->LoadSceneAsync(1));
}

// ------------------------------------------------------------------ focus and app-open ads

void AdsManager::OnApplicationFocus(bool focused) {
  // Gaining focus arms the app-open state and ends the quiet period that a closing ad began.
  // Losing focus then schedules DelayInForeGround, unless _isInClose says that a full-screen ad is
  // the likely cause.
  if (instance.get() != this) return;
  if (focused) {
    wentToBackgroundState = true;
    _isInClose = false;
  } else if (wentToBackgroundState && !_isInClose) {
    // Drops a call still pending, so quick focus changes leave one scheduled, not several. The
    // delay is a fraction of a frame: at 60 frames per second, 0.15 * 1/60 is 0.0025 s.
    CancelInvoke("DelayInForeGround");
    Invoke("DelayInForeGround", 0.15f * Time::unscaledDeltaTime());
  }
}

// A static interstitial sets otherOutOfGameAdCalled before it shows; that suppresses one app-open
// attempt here, and the else branch clears the flag for the next.
void AdsManager::DelayInForeGround() {
  if (!otherOutOfGameAdCalled && wentToBackgroundState) ShowAdmobAppOpenAd();
  else otherOutOfGameAdCalled = false;
}

bool AdsManager::IsAppOpenAdAvailable() const { return isReady(Format::AppOpen); }

// Refuses while any full-screen ad is up, whichever of the two showing flags records it. If no ad
// is ready, this call only starts a load and shows nothing; a later call has to ask again.
void AdsManager::ShowAdmobAppOpenAd() {
  if (lowMemoryDevice() || isShowingAppOpenAd || isAdAlreadyShowing) return;
  if (!IsAppOpenAdAvailable()) {
    LoadAppOpenAd();
    return;
  }
  present(Format::AppOpen);
  hideLoadedBannersBeforeShowingAppOpen();
}

// Leaves each slot's showing flag set on purpose: that flag is how
// showLoadedBannersAfterClosingAppOpen knows which views to bring back. Slots hidden through
// hideGroup have it cleared and stay hidden.
void AdsManager::hideLoadedBannersBeforeShowingAppOpen() {
  for (auto& s : bannerSlots)
    if (s.view && s.showing) s.view->hide();
}

void AdsManager::showLoadedBannersAfterClosingAppOpen() {
  for (auto& s : bannerSlots)
    if (s.view && s.showing) s.view->show();
}

// ------------------------------------------------------------------ full-screen formats

// What sets the formats apart; everything else is one skeleton.
struct AdsManager::FormatTraits {
  AdFormat sdkFormat;
  // Pointers to members, so the shared code can reach the right ad and unit id of any controller
  // through one static table.
  std::shared_ptr<ads::FullScreenAd> AdsManager::*held;
  std::string AdsManager::*unitId;
  Gate showGate;    // the show operation returns at once when closed
  Gate loadedGate;  // the loaded test answers false at once when closed
  bool AdsManager::*flagBeforeShow = nullptr;  // set just before the ad is shown
  // Needs flagBeforeShow to be set as well: showFormat writes through that pointer without a null
  // check in this case.
  bool flagAlsoWhenHeldNotReady = false;       // ... and on a show attempt while a held ad is not ready
  bool impressionSetsInClose = false;
  bool closeClearsBackground = false;          // the close clears wentToBackgroundState
  bool rewarded = false;                       // shown with an earned-reward callback (published)
};

// Indexed by the numeric value of the format, so the rows must stay in enum order: RewardedVideo
// is 2 and takes the third row. A new format needs its row at the matching place, as the lookup
// has no bounds check.
const AdsManager::FormatTraits& AdsManager::traits(Format f) {
  using A = AdsManager;
  static const FormatTraits table[] = {
      {.sdkFormat = AdFormat::Interstitial, .held = &A::interstitialAd, .unitId = &A::admobInterstitialID,
       .showGate = Gate::AdsOffForLowMemory, .loadedGate = Gate::LowMemory, .flagBeforeShow = &A::_isInClose,
       .flagAlsoWhenHeldNotReady = true, .impressionSetsInClose = true, .closeClearsBackground = true},
      {.sdkFormat = AdFormat::StaticInterstitial, .held = &A::_staticInterstitialAd,
       .unitId = &A::_admobStaticInterstitialID, .showGate = Gate::NotReadyOrLowMemory,
       .loadedGate = Gate::NotReadyOrLowMemory, .flagBeforeShow = &A::otherOutOfGameAdCalled,
       .closeClearsBackground = true},
      {.sdkFormat = AdFormat::Rewarded, .held = &A::rewardedAd, .unitId = &A::admobRewardedVideoID,
       .showGate = Gate::AdsOffForLowMemory, .loadedGate = Gate::LowMemory, .closeClearsBackground = true,
       .rewarded = true},
      {.sdkFormat = AdFormat::RewardedInterstitial, .held = &A::rewardedInterstitialAd,
       .unitId = &A::admobRewardedInterstitialId, .showGate = Gate::LowMemory, .loadedGate = Gate::LowMemory,
       .rewarded = true},
      // The app-open ad shares only the loads; its show and handlers are its own.
      {.sdkFormat = AdFormat::AppOpen, .held = &A::appOpenAd, .unitId = &A::admobAppOpenId,
       .showGate = Gate::LowMemory, .loadedGate = Gate::LowMemory},
  };
  return table[static_cast<int>(f)];
}

// Holding an ad is not enough; the SDK must also say that it can still be shown.
bool AdsManager::isReady(Format f) const {
  const auto& held = this->*traits(f).held;
  return held && held->canShowAd();
}

// The polite load: does nothing before the SDK is ready, with ads off, or when a showable ad is
// held. A held ad that can no longer be shown is replaced.
void AdsManager::loadIfNeeded(Format f) {
  if (!adsReady() || adsOffForLowMemory() || isReady(f)) return;
  loadNow(f);
}

// Needs only a ready SDK. It skips the low-memory and readiness checks of loadIfNeeded, so a
// direct call discards even an ad that could be shown.
void AdsManager::loadNow(Format f) {
  if (!adsReady()) return;
  const FormatTraits& s = traits(f);
  ads::AdSdk& sdk = ads::AdSdk::get();
  const std::string& configured = this->*s.unitId;
  // The condition covers both operands of the or: test mode or an empty configured id selects the
  // SDK's test unit.
  std::string unitId = ShowTestAds || configured.empty() ? sdk.testUnitId(s.sdkFormat) : configured;
  auto& held = this->*s.held;
  // The old ad goes before the request is made, so isReady is false for this format until the new
  // one arrives, and stays false if the load fails.
  if (held) {
    held->destroy();
    held.reset();
  }
  Ref<AdsManager> self(this);
  sdk.load(s.sdkFormat, unitId, CreateAdRequest(),
           [self, f](std::shared_ptr<ads::FullScreenAd> ad, const ads::AdError* error) {
             AdsManager* m = self.get();
             // With no controller left, the delivered ad is dropped and no outcome is published.
             if (!m) return;
             if (!ad || error) {  // the next attempt asks again
               AdOutcomes::Publish({AdOutcome::What::LoadFailed, f});
               return;
             }
             auto& slot = m->*traits(f).held;
             if (slot && slot != ad) slot->destroy();  // two loads crossed: keep the newest
             slot = ad;
             m->RegisterEventHandlers(f, ad);
           });
}

// The caller must have checked isReady, since the held pointer is used unchecked. Rewarded formats
// publish RewardEarned when the SDK reports it, which is separate from the Closed outcome.
void AdsManager::present(Format f) {
  const auto& held = this->*traits(f).held;
  if (traits(f).rewarded)
    held->show([f](const ads::Reward&) { AdOutcomes::Publish({AdOutcome::What::RewardEarned, f}); });
  else held->show();
}

// Shows a ready ad or starts loading one, never both in one call. After a load the caller must ask
// again, because an arriving ad is stored and not shown.
void AdsManager::showFormat(Format f) {
  const FormatTraits& s = traits(f);
  if (gateClosed(*this, s.showGate)) return;
  if (isReady(f)) {
    // Raised before the show, since the ad itself may take the focus. For the interstitial,
    // _isInClose then keeps OnApplicationFocus from scheduling an app-open ad; for the static one,
    // DelayInForeGround skips a turn.
    if (s.flagBeforeShow) this->*s.flagBeforeShow = true;
    present(f);
    return;
  }
  if (s.flagAlsoWhenHeldNotReady && this->*s.held) this->*s.flagBeforeShow = true;
  loadIfNeeded(f);
}

// Not a pure query: a false answer past the gate also starts a load if none is held ready, so
// polling it is enough to get an ad in.
bool AdsManager::loadedTest(Format f) {
  if (gateClosed(*this, traits(f).loadedGate)) return false;
  if (isReady(f)) return true;
  loadIfNeeded(f);
  return false;
}

// The handlers capture the format and a Ref, not the ad. The ad owns them, so capturing its shared
// pointer would form a cycle that keeps it alive.
void AdsManager::RegisterEventHandlers(Format f, const std::shared_ptr<ads::FullScreenAd>& ad) {
  Ref<AdsManager> self(this);
  ad->onImpressionRecorded = [self, f] {
    if (AdsManager* m = self.get()) m->onImpression(f);
  };
  ad->onFullScreenContentClosed = [self, f] {
    if (AdsManager* m = self.get()) m->onClosed(f);
  };
  ad->onFullScreenContentFailed = [self, f](const ads::AdError&) {
    if (AdsManager* m = self.get()) m->onFailed(f);
  };
}

// The showing flags rise when the impression is recorded, not when show is called. App-open ads
// have their own flag, and either flag blocks ShowAdmobAppOpenAd.
void AdsManager::onImpression(Format f) {
  if (f == Format::AppOpen) {
    isShowingAppOpenAd = true;
    return;
  }
  isAdAlreadyShowing = true;
  if (traits(f).impressionSetsInClose) _isInClose = true;
}

void AdsManager::onClosed(Format f) {
  if (f == Format::AppOpen) {
    // Keeps DelayInForeGround from showing another app-open ad until focus has been gained again.
    wentToBackgroundState = false;
    LoadAppOpenAd();
    showLoadedBannersAfterClosingAppOpen();
    // Must follow the line above. Hiding this rectangle leaves its slot marked as showing, so the
    // restore has just brought it back if it was marked, and this hides the view again.
    HideAdMobRectangleBannerBottomLeft();
    isShowingAppOpenAd = false;
    AdOutcomes::Publish({AdOutcome::What::Closed, f});
    return;
  }
  const FormatTraits& s = traits(f);
  // Holds until focus is next gained, so a focus loss around the close schedules no app-open ad.
  // Closing a rewarded interstitial leaves wentToBackgroundState alone, as its row does not set
  // closeClearsBackground.
  _isInClose = true;
  if (s.closeClearsBackground) wentToBackgroundState = false;
  loadIfNeeded(f);
  isAdAlreadyShowing = false;
  // Published last, so subscribers run with the showing flag already down and the next load
  // already requested.
  AdOutcomes::Publish({AdOutcome::What::Closed, f});
}

// Undoes the showing state, and for app-open brings the hidden banners back. Unlike onClosed it
// starts no load; the next show or loaded test does that.
void AdsManager::onFailed(Format f) {
  if (f == Format::AppOpen) {
    showLoadedBannersAfterClosingAppOpen();
    isShowingAppOpenAd = false;
  } else {
    isAdAlreadyShowing = false;
  }
  AdOutcomes::Publish({AdOutcome::What::ShowFailed, f});
}

// Ends with slot 1 as the only banner asked for; without a controller it does nothing.
void AdsManager::BannerReset() {
  AdsManager* ads = instance.get();
  if (!ads) return;
  ads->hideAllAdmobBanners();
  ads->showAdMobBannerTopLeft();
}

void AdsManager::showAdmobInterstitial() { showFormat(Format::Interstitial); }
void AdsManager::ShowAdmobStaticInterstitial() { showFormat(Format::StaticInterstitial); }
void AdsManager::ShowAdmobRewardedVideoAd() { showFormat(Format::RewardedVideo); }
void AdsManager::ShowAdmobRewardedInterstitial() { showFormat(Format::RewardedInterstitial); }
bool AdsManager::checkIfAdmobInterIsLoaded() { return loadedTest(Format::Interstitial); }
bool AdsManager::CheckIfAdmobStaticInterIsLoaded() { return loadedTest(Format::StaticInterstitial); }
bool AdsManager::checkIfAdmobRewardVidAdIsLoaded() { return loadedTest(Format::RewardedVideo); }
bool AdsManager::CheckIfAdmobRewardInterAdIsLoaded() { return loadedTest(Format::RewardedInterstitial); }
void AdsManager::loadAdMobInterstital() { loadIfNeeded(Format::Interstitial); }
void AdsManager::loadAdMobStaticInterstital() { loadIfNeeded(Format::StaticInterstitial); }
void AdsManager::LoadVideoAD() { loadIfNeeded(Format::RewardedVideo); }
void AdsManager::loadAdMobRewardedInterstitial() { loadIfNeeded(Format::RewardedInterstitial); }
void AdsManager::LoadAppOpenAd() { loadIfNeeded(Format::AppOpen); }
void AdsManager::LoadAdmobRewardedInterstitialNow() { loadNow(Format::RewardedInterstitial); }
void AdsManager::LoadAppOpenAdNow() { loadNow(Format::AppOpen); }

bool AdsManager::checkIfAdmobRewardInterRewardVidAdIsLoaded() {
  if (lowMemoryDevice()) return false;
  // Stops at the first ready format, so loads for the later ones start only when the earlier ones
  // are not ready.
  return checkIfAdmobInterIsLoaded() || CheckIfAdmobRewardInterAdIsLoaded() || checkIfAdmobRewardVidAdIsLoaded();
}

// Prefers the rewarded interstitial and falls back to the rewarded video. Each failed test also
// requests its format, so if nothing is shown now, a later call may succeed.
void AdsManager::showAdmobLoadedRewardInterRewardVidAds() {
  if (lowMemoryDevice()) return;
  if (CheckIfAdmobRewardInterAdIsLoaded()) ShowAdmobRewardedInterstitial();
  else if (checkIfAdmobRewardVidAdIsLoaded()) ShowAdmobRewardedVideoAd();
}

// ------------------------------------------------------------------ banners

namespace {
// One banner slot: the names its state and show method are registered under, and the size and
// position its view is created with.
struct SlotTraits {
  const char* view;
  const char* loaded;
  const char* showing;
  const char* showName;
  void (AdsManager::*show)();
  AdSize size;
  AdPosition position;
};

// These sizes must stay above kSlots, which copies them: statics in one source file are
// initialized in the order they are written.
const AdSize kStandard = AdSize::banner();
const AdSize kRectangle = AdSize::mediumRectangle();
const AdSize kFullAdaptive = AdSize::anchoredAdaptive(AdSize::kFullWidth);
const AdSize kAdaptive500 = AdSize::anchoredAdaptive(500);

using A = AdsManager;
// The row number is the slot number used by showSlot, kGroups, kRectangleBottomLeft and
// registerSlots, so inserting or moving a row means changing those too. Rows 0 to 5 are standard,
// 6 to 9 rectangles, 10 and 11 full width, 12 to 17 width 500.
const SlotTraits kSlots[AdsManager::kBannerSlotCount] = {
    {"bannerViewTop", "isTopBannerLoaded", "isTopBannerShowing", "showAdMobBannerTop", &A::showAdMobBannerTop,
     kStandard, AdPosition::Top},
    {"bannerViewTopLeft", "isTopLeftBannerLoaded", "isTopLeftBannerShowing", "showAdMobBannerTopLeft",
     &A::showAdMobBannerTopLeft, kStandard, AdPosition::Top},  // top centre, like slot 1
    {"bannerViewTopRight", "isTopRightBannerLoaded", "isTopRightBannerShowing", "showAdMobBannerTopRight",
     &A::showAdMobBannerTopRight, kStandard, AdPosition::TopRight},
    {"bannerViewBottom", "isBottomBannerLoaded", "isBottomBannerShowing", "showAdMobBannerBottom",
     &A::showAdMobBannerBottom, kStandard, AdPosition::Bottom},
    {"bannerViewBottomLeft", "isBottomLeftBannerLoaded", "isBottomLeftBannerShowing", "showAdMobBannerBottomLeft",
     &A::showAdMobBannerBottomLeft, kStandard, AdPosition::BottomLeft},
    {"bannerViewBottomRight", "isBottomRightBannerLoaded", "isBottomRightBannerShowing", "showAdMobBannerBottomRight",
     &A::showAdMobBannerBottomRight, kStandard, AdPosition::BottomRight},
    {"bannerViewRectangleTopLeft", "isTopLeftRectangleBannerLoaded", "isTopLeftRectangleBannerShowing",
     "showAdMobRectangleBannerTopLeft", &A::showAdMobRectangleBannerTopLeft, kRectangle, AdPosition::TopLeft},
    {"bannerViewRectangleTopRight", "isTopRightRectangleBannerLoaded", "isTopRightRectangleBannerShowing",
     "showAdMobRectangleBannerTopRight", &A::showAdMobRectangleBannerTopRight, kRectangle, AdPosition::TopRight},
    {"bannerViewRectangleBottomLeft", "isBottomLeftRectangleBannerLoaded", "isBottomLeftRectangleBannerShowing",
     "showAdMobRectangleBannerBottomLeft", &A::showAdMobRectangleBannerBottomLeft, kRectangle,
     AdPosition::BottomLeft},
    {"bannerViewRectangleBottomRight", "isBottomRightRectangleBannerLoaded", "isBottomRightRectangleBannerShowing",
     "showAdMobRectangleBannerBottomRight", &A::showAdMobRectangleBannerBottomRight, kRectangle,
     AdPosition::BottomRight},
    {"bannerViewFullAdaptiveTop", "isTopFullAdaptiveBannerLoaded", "isTopFullAdaptiveBannerShowing",
     "showAdMobFullAdaptiveBannerTop", &A::showAdMobFullAdaptiveBannerTop, kFullAdaptive, AdPosition::Top},
    {"bannerViewFullAdaptiveBottom", "isBottomFullAdaptiveBannerLoaded", "isBottomFullAdaptiveBannerShowing",
     "showAdMobSmartBannerBottom", &A::showAdMobSmartBannerBottom, kFullAdaptive, AdPosition::Bottom},
    {"bannerViewCustomWidthAdaptiveTop", "isTopCustomWidthAdaptiveBannerLoaded",
     "isTopCustomWidthAdaptiveBannerShowing", "showAdMobCustomWidthAdaptiveBannerTop",
     &A::showAdMobCustomWidthAdaptiveBannerTop, kAdaptive500, AdPosition::Top},
    {"bannerViewCustomWidthAdaptiveTopLeft", "isTopLeftCustomWidthAdaptiveBannerLoaded",
     "isTopLeftCustomWidthAdaptiveBannerShowing", "showAdMobCustomWidthAdaptiveBannerTopLeft",
     &A::showAdMobCustomWidthAdaptiveBannerTopLeft, kAdaptive500, AdPosition::TopLeft},
    {"bannerViewCustomWidthAdaptiveTopRight", "isTopRightCustomWidthAdaptiveBannerLoaded",
     "isTopRightCustomWidthAdaptiveBannerShowing", "showAdMobCustomWidthAdaptiveBannerTopRight",
     &A::showAdMobCustomWidthAdaptiveBannerTopRight, kAdaptive500, AdPosition::TopRight},
    {"bannerViewCustomWidthAdaptiveBottom", "isBottomCustomWidthAdaptiveBannerLoaded",
     "isBottomCustomWidthAdaptiveBannerShowing", "showAdMobCustomWidthAdaptiveBannerBottom",
     &A::showAdMobCustomWidthAdaptiveBannerBottom, kAdaptive500, AdPosition::Bottom},
    {"bannerViewCustomWidthAdaptiveBottomLeft", "isBottomLeftCustomWidthAdaptiveBannerLoaded",
     "isBottomLeftCustomWidthAdaptiveBannerShowing", "showAdMobCustomWidthAdaptiveBannerBottomLeft",
     &A::showAdMobCustomWidthAdaptiveBannerBottomLeft, kAdaptive500, AdPosition::BottomLeft},
    {"bannerViewCustomWidthAdaptiveBottomRight", "isBottomRightCustomWidthAdaptiveBannerLoaded",
     "isBottomRightCustomWidthAdaptiveBannerShowing", "showAdMobCustomWidthAdaptiveBannerBottomRight",
     &A::showAdMobCustomWidthAdaptiveBannerBottomRight, kAdaptive500, AdPosition::BottomRight},
};

// The six position groups (slot indexes from 0), in the order hideAllAdmobBanners runs them.
enum Group { kTop, kTopLeft, kTopRight, kBottom, kBottomLeft, kBottomRight, kGroupCount };
// Each of the 18 slots appears exactly once, so running all groups hides all banners. Top left,
// for example, is {1, 6, 13}: the standard, rectangle and width-500 banners.
constexpr int kGroups[kGroupCount][3] = {{0, 10, 12}, {1, 6, 13}, {2, 7, 14}, {3, 11, 15}, {4, 8, 16}, {5, 9, 17}};
constexpr int kRectangleBottomLeft = 8;
}  // namespace

// Without a loaded banner this makes a new view, replacing one still loading, and the flags wait
// for the load event. A loaded view that was hidden is simply shown again, with no new request.
void AdsManager::showSlot(int slot) {
  BannerSlot& s = bannerSlots[slot];
  if (!s.loaded) {
    s.view = showAdmobBanner(s.view, kSlots[slot].size, kSlots[slot].position);
  } else if (s.view) {
    s.showing = true;
    s.view->show();
  }
}

std::shared_ptr<ads::BannerView> AdsManager::showAdmobBanner(const std::shared_ptr<ads::BannerView>& view,
                                                             AdSize size, AdPosition position) {
  if (!adsReady() || adsOffForLowMemory()) return nullptr;
  // The slot's previous view is destroyed before a new one takes its place.
  if (view) view->destroy();
  ads::AdSdk& sdk = ads::AdSdk::get();
  std::string unitId;
  if (ShowTestAds) {
    unitId = sdk.testUnitId(AdFormat::Banner);
  } else {
    if (admobBannerID.empty()) return nullptr;
    // Successive banners take successive unit ids and wrap round: with three ids, count runs 0, 1,
    // 2, and 3 becomes 0 here. An empty entry falls back to the first id, and if that is empty too
    // no banner is made.
    if (count < 0 || count >= static_cast<int>(admobBannerID.size())) count = 0;
    if (!admobBannerID[count].empty()) unitId = admobBannerID[count];
    else if (!admobBannerID[0].empty()) unitId = admobBannerID[0];
    else return nullptr;
  }
  std::shared_ptr<ads::BannerView> created = sdk.createBanner(unitId, size, position);
  // Handlers go on before the load is requested, so its result cannot be missed for want of a
  // listener.
  ListenToAdEvents(created);
  created->loadAd(CreateAdRequest());
  if (!ShowTestAds) ++count;
  // The slot stores this view only after the return, and SetBannerState finds the slot by that
  // pointer.
  return created;
}

void AdsManager::ListenToAdEvents(const std::shared_ptr<ads::BannerView>& view) {
  Ref<AdsManager> self(this);
  const ads::BannerView* raw = view.get();  // compared only: the view owns these callbacks
  view->onBannerAdLoaded = [self, raw] {
    if (AdsManager* m = self.get()) m->SetBannerState(raw, true);
  };
  view->onBannerAdLoadFailed = [self, raw](const ads::AdError&) {
    if (AdsManager* m = self.get()) m->SetBannerState(raw, false);
  };
}

// A loaded banner counts as showing straight away. A failure clears both flags, so the next
// showSlot requests a new view. An event from a view that its slot has since replaced matches
// nothing and is ignored.
void AdsManager::SetBannerState(const ads::BannerView* view, bool state) {
  for (auto& s : bannerSlots) {
    if (s.view.get() != view) continue;
    s.loaded = state;
    s.showing = state;
    return;
  }
}

void AdsManager::hideAdMobBanner(const std::shared_ptr<ads::BannerView>& view) {
  if (view) view->hide();
}

// Clearing showing keeps an app-open close from bringing these banners back. The loaded flag
// stays, so showSlot can reuse the same view later.
void AdsManager::hideGroup(int group) {
  for (int slot : kGroups[group]) {
    bannerSlots[slot].showing = false;
    hideAdMobBanner(bannerSlots[slot].view);
  }
}

void AdsManager::hideAllAdmobBanners() {
  for (int g = 0; g < kGroupCount; ++g) hideGroup(g);
}

void AdsManager::HideAdMobRectangleBannerBottomLeft() { hideAdMobBanner(bannerSlots[kRectangleBottomLeft].view); }

// The numbers from here on are row indexes into kSlots.
void AdsManager::showAdMobBannerTop() { showSlot(0); }
void AdsManager::showAdMobBannerTopLeft() { showSlot(1); }
void AdsManager::showAdMobBannerTopRight() { showSlot(2); }
void AdsManager::showAdMobBannerBottom() { showSlot(3); }
void AdsManager::showAdMobBannerBottomLeft() { showSlot(4); }
void AdsManager::showAdMobBannerBottomRight() { showSlot(5); }
void AdsManager::showAdMobRectangleBannerTopLeft() { showSlot(6); }
void AdsManager::showAdMobRectangleBannerTopRight() { showSlot(7); }
void AdsManager::showAdMobRectangleBannerBottomLeft() { showSlot(8); }
void AdsManager::showAdMobRectangleBannerBottomRight() { showSlot(9); }
void AdsManager::showAdMobFullAdaptiveBannerTop() { showSlot(10); }
void AdsManager::showAdMobSmartBannerBottom() { showSlot(11); }
void AdsManager::showAdMobCustomWidthAdaptiveBannerTop() { showSlot(12); }
void AdsManager::showAdMobCustomWidthAdaptiveBannerTopLeft() { showSlot(13); }
void AdsManager::showAdMobCustomWidthAdaptiveBannerTopRight() { showSlot(14); }
void AdsManager::showAdMobCustomWidthAdaptiveBannerBottom() { showSlot(15); }
void AdsManager::showAdMobCustomWidthAdaptiveBannerBottomLeft() { showSlot(16); }
void AdsManager::showAdMobCustomWidthAdaptiveBannerBottomRight() { showSlot(17); }
// Each of these hides all three sizes at its position, not just the standard banner: this one
// covers slots 0, 10 and 12.
void AdsManager::hideAdmobTopBanner() { hideGroup(kTop); }
void AdsManager::hideAdmobTopLeftBanner() { hideGroup(kTopLeft); }
void AdsManager::hideAdmobTopRightBanner() { hideGroup(kTopRight); }
void AdsManager::hideAdmobBottomBanner() { hideGroup(kBottom); }
void AdsManager::hideAdmobBottomLeftBanner() { hideGroup(kBottomLeft); }
void AdsManager::hideAdmobBottomRightBanner() { hideGroup(kBottomRight); }

// Returns null for an index out of range or a slot without a view. The slot keeps ownership, so
// the pointer is good only until the view is replaced.
const ads::BannerView* AdsManager::bannerView(int slot) const {
  return slot >= 0 && slot < kBannerSlotCount ? bannerSlots[slot].view.get() : nullptr;
}

// ------------------------------------------------------------------ registration

namespace {
// The accessors take the slot as a template argument, so the slots are expanded at compile time
// through the index sequence instead of a loop. The view property has no setter, while loaded and
// showing can also be written.
template <size_t... I>
void registerSlots(TypeBuilder<AdsManager>& t, std::index_sequence<I...>) {
  (t.property(kSlots[I].view, &AdsManager::bannerViewHeld<I>), ...);
  (t.property(kSlots[I].loaded, &AdsManager::bannerLoaded<I>, &AdsManager::setBannerLoaded<I>), ...);
  (t.property(kSlots[I].showing, &AdsManager::bannerShowing<I>, &AdsManager::setBannerShowing<I>), ...);
  (t.method(kSlots[I].showName, kSlots[I].show), ...);
}
}  // namespace

// Ties names to members for access by string. Invoke and CancelInvoke in this file rely on some of
// them, so renaming a method here without changing those strings breaks the delayed calls.
void AdsManager::Register(TypeBuilder<AdsManager>& t) {
  t.staticField("instance", &AdsManager::instance);
  t.property("_isInitialized", &AdsManager::adsReadyFlag);
  t.field("admobBannerID", &AdsManager::admobBannerID);
  t.field("admobInterstitialID", &AdsManager::admobInterstitialID);
  t.field("_admobStaticInterstitialID", &AdsManager::_admobStaticInterstitialID);
  t.field("admobRewardedVideoID", &AdsManager::admobRewardedVideoID);
  t.field("admobAppOpenId", &AdsManager::admobAppOpenId);
  t.field("admobRewardedInterstitialId", &AdsManager::admobRewardedInterstitialId);
  t.field("ShowTestAds", &AdsManager::ShowTestAds);
  t.field("memSize", &AdsManager::memSize);
  t.field("minMemSize", &AdsManager::minMemSize);
  t.field("stopShowingAdsOnLowEndDevices", &AdsManager::stopShowingAdsOnLowEndDevices);
  t.field("isAdAlreadyShowing", &AdsManager::isAdAlreadyShowing);
  t.field("_consentController", &AdsManager::_consentController);
  t.field("_isInClose", &AdsManager::_isInClose);
  t.field("isShowingAppOpenAd", &AdsManager::isShowingAppOpenAd);
  t.field("wentToBackgroundState", &AdsManager::wentToBackgroundState);
  t.field("otherOutOfGameAdCalled", &AdsManager::otherOutOfGameAdCalled);
  t.field("count", &AdsManager::count);
  // The held ads are exposed through adHeld, instantiated with the member to look at, and have no
  // setter.
  t.property("interstitialAd", &AdsManager::adHeld<&AdsManager::interstitialAd>);
  t.property("_staticInterstitialAd", &AdsManager::adHeld<&AdsManager::_staticInterstitialAd>);
  t.property("rewardedInterstitialAd", &AdsManager::adHeld<&AdsManager::rewardedInterstitialAd>);
  t.property("rewardedAd", &AdsManager::adHeld<&AdsManager::rewardedAd>);
  t.property("appOpenAd", &AdsManager::adHeld<&AdsManager::appOpenAd>);
  t.property("IsAppOpenAdAvailable", &AdsManager::IsAppOpenAdAvailable);
  registerSlots(t, std::make_index_sequence<AdsManager::kBannerSlotCount>{});
  t.method("Restart", &AdsManager::Restart);
  t.method("showAdmobInterstitial", &AdsManager::showAdmobInterstitial);
  t.method("ShowAdmobStaticInterstitial", &AdsManager::ShowAdmobStaticInterstitial);
  t.method("ShowAdmobRewardedVideoAd", &AdsManager::ShowAdmobRewardedVideoAd);
  t.method("ShowAdmobRewardedInterstitial", &AdsManager::ShowAdmobRewardedInterstitial);
  t.method("checkIfAdmobInterIsLoaded", &AdsManager::checkIfAdmobInterIsLoaded);
  t.method("CheckIfAdmobStaticInterIsLoaded", &AdsManager::CheckIfAdmobStaticInterIsLoaded);
  t.method("checkIfAdmobRewardVidAdIsLoaded", &AdsManager::checkIfAdmobRewardVidAdIsLoaded);
  t.method("CheckIfAdmobRewardInterAdIsLoaded", &AdsManager::CheckIfAdmobRewardInterAdIsLoaded);
  t.method("checkIfAdmobRewardInterRewardVidAdIsLoaded", &AdsManager::checkIfAdmobRewardInterRewardVidAdIsLoaded);
  t.method("showAdmobLoadedRewardInterRewardVidAds", &AdsManager::showAdmobLoadedRewardInterRewardVidAds);
  t.method("LoadAdmobRewardedInterstitialNow", &AdsManager::LoadAdmobRewardedInterstitialNow);
  t.method("ShowAdmobAppOpenAd", &AdsManager::ShowAdmobAppOpenAd);
  t.method("LoadAppOpenAdNow", &AdsManager::LoadAppOpenAdNow);
  t.method("hideLoadedBannersBeforeShowingAppOpen", &AdsManager::hideLoadedBannersBeforeShowingAppOpen);
  t.method("showLoadedBannersAfterClosingAppOpen", &AdsManager::showLoadedBannersAfterClosingAppOpen);
  t.method("hideAllAdmobBanners", &AdsManager::hideAllAdmobBanners);
  t.method("hideAdmobTopBanner", &AdsManager::hideAdmobTopBanner);
  t.method("hideAdmobTopLeftBanner", &AdsManager::hideAdmobTopLeftBanner);
  t.method("hideAdmobTopRightBanner", &AdsManager::hideAdmobTopRightBanner);
  t.method("hideAdmobBottomBanner", &AdsManager::hideAdmobBottomBanner);
  t.method("hideAdmobBottomLeftBanner", &AdsManager::hideAdmobBottomLeftBanner);
  t.method("hideAdmobBottomRightBanner", &AdsManager::hideAdmobBottomRightBanner);
  t.method("HideAdMobRectangleBannerBottomLeft", &AdsManager::HideAdMobRectangleBannerBottomLeft);
  // Run by name as delayed calls.
  t.method("LoadVideoAD", &AdsManager::LoadVideoAD);
  t.method("loadAdMobInterstital", &AdsManager::loadAdMobInterstital);
  t.method("loadAdMobRewardedInterstitial", &AdsManager::loadAdMobRewardedInterstitial);
  t.method("LoadAppOpenAd", &AdsManager::LoadAppOpenAd);
  t.method("loadAdMobStaticInterstital", &AdsManager::loadAdMobStaticInterstital);
  t.method("DelayInForeGround", &AdsManager::DelayInForeGround);
}
// Placed last so that kSlots and the sizes it copies, which Register reads, are initialized before
// this object is.
static const TypeRegistration<AdsManager> reg("AdsManager");

#pragma once
// The advertising controller: created in the start-up scene, kept across every scene load
// and reached through `instance`. It gathers consent, starts the ad SDK, holds one ad of
// each full-screen format, shows the app-open ad on return to the app and keeps the 18
// banner slots. Every operation returns at once; ad events arrive on the main thread.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AdsManager/AdOutcomes.h"
#include "platform/ads/AdSdk.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class UmpManager;

class AdsManager : public Behaviour {
 public:
  static void Register(TypeBuilder<AdsManager>& t);
  static Ref<AdsManager> instance;

  // One banner placement: its view (or none), whether that view loaded, whether the game
  // wants it on screen.
  struct BannerSlot {
    std::shared_ptr<ads::BannerView> view;
    bool loaded = false;
    bool showing = false;
  };
  static constexpr int kBannerSlotCount = 18;
  // Slot 1 of the placement table is element 0.
  std::array<BannerSlot, kBannerSlotCount> bannerSlots;

  std::shared_ptr<ads::FullScreenAd> interstitialAd, _staticInterstitialAd, rewardedInterstitialAd, rewardedAd;
  std::vector<std::string> admobBannerID;
  std::string admobInterstitialID, _admobStaticInterstitialID, admobRewardedVideoID, admobAppOpenId,
      admobRewardedInterstitialId;
  bool ShowTestAds = false;
  float memSize = 0, minMemSize = 0;
  std::shared_ptr<ads::FullScreenAd> appOpenAd;
  bool stopShowingAdsOnLowEndDevices = false;
  bool isAdAlreadyShowing = false;
  // No value: no start yet, or the last one failed; false: start pending; true: ads ready.
  static std::optional<bool> _isInitialized;
  Ref<UmpManager> _consentController;
  bool _isInClose = false;
  bool isShowingAppOpenAd = false;
  bool wentToBackgroundState = false;
  bool otherOutOfGameAdCalled = false;
  int count = 0;  // next entry of admobBannerID

  void Awake() override;
  void Start() override;
  void OnApplicationFocus(bool focused) override;

  // Hides every banner, then shows the top-left one (nothing without the controller).
  static void BannerReset();

  // Start-up.
  void Restart();

  // Full-screen ads.
  void showAdmobInterstitial();
  void ShowAdmobStaticInterstitial();
  void ShowAdmobRewardedVideoAd();
  void ShowAdmobRewardedInterstitial();
  bool checkIfAdmobInterIsLoaded();
  bool CheckIfAdmobStaticInterIsLoaded();
  bool checkIfAdmobRewardVidAdIsLoaded();
  bool CheckIfAdmobRewardInterAdIsLoaded();
  bool checkIfAdmobRewardInterRewardVidAdIsLoaded();
  void showAdmobLoadedRewardInterRewardVidAds();
  void LoadAdmobRewardedInterstitialNow();

  // App-open ads.
  void ShowAdmobAppOpenAd();
  void LoadAppOpenAdNow();
  bool IsAppOpenAdAvailable() const;
  void hideLoadedBannersBeforeShowingAppOpen();
  void showLoadedBannersAfterClosingAppOpen();

  // Banners: the 18 show operations and the group hides.
  void showAdMobBannerTop();
  void showAdMobBannerBottom();
  void showAdMobBannerTopLeft();
  void showAdMobBannerTopRight();
  void showAdMobBannerBottomLeft();
  void showAdMobBannerBottomRight();
  void showAdMobRectangleBannerTopLeft();
  void showAdMobRectangleBannerTopRight();
  void showAdMobRectangleBannerBottomLeft();
  void showAdMobRectangleBannerBottomRight();
  void showAdMobSmartBannerBottom();
  void showAdMobFullAdaptiveBannerTop();
  void showAdMobCustomWidthAdaptiveBannerTop();
  void showAdMobCustomWidthAdaptiveBannerTopLeft();
  void showAdMobCustomWidthAdaptiveBannerTopRight();
  void showAdMobCustomWidthAdaptiveBannerBottom();
  void showAdMobCustomWidthAdaptiveBannerBottomLeft();
  void showAdMobCustomWidthAdaptiveBannerBottomRight();
  void hideAllAdmobBanners();
  void hideAdmobTopBanner();
  void hideAdmobBottomBanner();
  void hideAdmobTopLeftBanner();
  void hideAdmobTopRightBanner();
  void hideAdmobBottomLeftBanner();
  void hideAdmobBottomRightBanner();
  void HideAdMobRectangleBannerBottomLeft();

  // Gates shared by every ad operation.
  bool adsReady() const { return _isInitialized.value_or(false); }
  bool lowMemoryDevice() const { return memSize < minMemSize; }
  bool adsOffForLowMemory() const { return lowMemoryDevice() && stopShowingAdsOnLowEndDevices; }

  // Slot state for the field registry (index from 0).
  template <int S> bool bannerViewHeld() const { return bannerSlots[S].view != nullptr; }
  template <int S> bool bannerLoaded() const { return bannerSlots[S].loaded; }
  template <int S> void setBannerLoaded(bool v) { bannerSlots[S].loaded = v; }
  template <int S> bool bannerShowing() const { return bannerSlots[S].showing; }
  template <int S> void setBannerShowing(bool v) { bannerSlots[S].showing = v; }
  template <std::shared_ptr<ads::FullScreenAd> AdsManager::*Held> bool adHeld() const { return (this->*Held) != nullptr; }
  bool adsReadyFlag() const { return adsReady(); }
  // The view a slot holds now (index from 0), or nullptr.
  const ads::BannerView* bannerView(int slot) const;

  // Delayed loads, run by name after the SDK start (and by the app-open show and close).
  void LoadVideoAD();
  void loadAdMobInterstital();
  void loadAdMobRewardedInterstitial();
  void LoadAppOpenAd();
  void loadAdMobStaticInterstital();
  void DelayInForeGround();

 private:
  // The four full-screen formats and the app-open ad share one load and handler skeleton.
  // What happened to them is published (AdOutcomes.h) for whoever reacts.
  using Format = AdKind;
  struct FormatTraits;
  static const FormatTraits& traits(Format f);
  bool isReady(Format f) const;
  void loadIfNeeded(Format f);
  void loadNow(Format f);
  void showFormat(Format f);  // the show operation: gates, flag, show or load
  void present(Format f);     // hands the held ad to the SDK
  bool loadedTest(Format f);
  void RegisterEventHandlers(Format f, const std::shared_ptr<ads::FullScreenAd>& ad);
  void onImpression(Format f);
  void onClosed(Format f);
  void onFailed(Format f);

  // Banners.
  void showSlot(int slot);
  void hideGroup(int group);
  std::shared_ptr<ads::BannerView> showAdmobBanner(const std::shared_ptr<ads::BannerView>& view, ads::AdSize size,
                                                   ads::AdPosition position);
  void ListenToAdEvents(const std::shared_ptr<ads::BannerView>& view);
  void SetBannerState(const ads::BannerView* view, bool state);
  void hideAdMobBanner(const std::shared_ptr<ads::BannerView>& view);

  // Start-up.
  void InitializeGoogleMobileAdsConsent();
  void afterConsent();  // the consent pass ended: start the SDK, or go on without ads
  void InitializeGoogleMobileAds();
  void OnInitializationComplete();
  ads::AdRequest CreateAdRequest() const { return ads::AdRequest{}; }
  void loadMenuScene();
  // Reads the network: offline shows the no-internet panel, online hides it. A retry
  // also names a local network in the log. Returns whether the network is reachable.
  bool networkGate(bool retry);

  bool menuLoadStarted_ = false;  // the start-up's load of scene 1 has begun
};

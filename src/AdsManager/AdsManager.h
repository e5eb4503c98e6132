#pragma once
// The advertising controller: lives for the whole run (created in the start-up scene).
// This header first declares the operations other scripts call; the controller's
// internals are built on top.
#include "platform/Engine.h"

class AdsManager : public Behaviour {
 public:
  static Ref<AdsManager> instance;

  // Full-screen ads.
  void showAdmobInterstitial();
  void ShowAdmobStaticInterstitial();
  void ShowAdmobRewardedVideoAd();
  void ShowAdmobRewardedInterstitial();
  void ShowAdmobAppOpenAd();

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
};

// Placeholder bodies until the advertising controller lands: every call returns at once.
#include "AdsManager/AdsManager.h"

Ref<AdsManager> AdsManager::instance;

void AdsManager::showAdmobInterstitial() {}
void AdsManager::ShowAdmobStaticInterstitial() {}
void AdsManager::ShowAdmobRewardedVideoAd() {}
void AdsManager::ShowAdmobRewardedInterstitial() {}
void AdsManager::ShowAdmobAppOpenAd() {}
void AdsManager::showAdMobBannerTop() {}
void AdsManager::showAdMobBannerBottom() {}
void AdsManager::showAdMobBannerTopLeft() {}
void AdsManager::showAdMobBannerTopRight() {}
void AdsManager::showAdMobBannerBottomLeft() {}
void AdsManager::showAdMobBannerBottomRight() {}
void AdsManager::showAdMobRectangleBannerTopLeft() {}
void AdsManager::showAdMobRectangleBannerTopRight() {}
void AdsManager::showAdMobRectangleBannerBottomLeft() {}
void AdsManager::showAdMobRectangleBannerBottomRight() {}
void AdsManager::showAdMobSmartBannerBottom() {}
void AdsManager::showAdMobFullAdaptiveBannerTop() {}
void AdsManager::showAdMobCustomWidthAdaptiveBannerTop() {}
void AdsManager::showAdMobCustomWidthAdaptiveBannerTopLeft() {}
void AdsManager::showAdMobCustomWidthAdaptiveBannerTopRight() {}
void AdsManager::showAdMobCustomWidthAdaptiveBannerBottom() {}
void AdsManager::showAdMobCustomWidthAdaptiveBannerBottomLeft() {}
void AdsManager::showAdMobCustomWidthAdaptiveBannerBottomRight() {}
void AdsManager::hideAllAdmobBanners() {}
void AdsManager::hideAdmobTopBanner() {}
void AdsManager::hideAdmobBottomBanner() {}
void AdsManager::hideAdmobTopLeftBanner() {}
void AdsManager::hideAdmobTopRightBanner() {}
void AdsManager::hideAdmobBottomLeftBanner() {}
void AdsManager::hideAdmobBottomRightBanner() {}
void AdsManager::HideAdMobRectangleBannerBottomLeft() {}

static const TypeRegistration<AdsManager> reg("AdsManager", [](auto& t) {
  t.staticField("instance", &AdsManager::instance);
  t.method("showAdmobInterstitial", &AdsManager::showAdmobInterstitial);
});

#include "AdsCalling.h"

#include "AdsManager/AdsManager.h"

void AdsCalling::OnEnable() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->showAdMobRectangleBannerBottomLeft();
}

// Hides the view only: the slot still counts as showing, so an app-open close shows it again.
void AdsCalling::OnDisable() {
  if (AdsManager* ads = AdsManager::instance.get()) ads->HideAdMobRectangleBannerBottomLeft();
}

void AdsCalling::Register(TypeBuilder<AdsCalling>&) {}
static const TypeRegistration<AdsCalling> reg("AdsCalling");

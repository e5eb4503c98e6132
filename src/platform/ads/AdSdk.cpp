/*
 * Gives ad code text names for its enum values and access to the two SDK objects. AdSdk::get and
 * ConsentSdk::get return the installed object, or the simulated one while none is installed, so
 * callers get an object even before an install.
 */
#include "platform/ads/AdSdk.h"

#include "platform/ads/SimulatedAdNetwork.h"

namespace ads {

namespace {
// Entry order must follow the AdFormat values, since formatName and formatFromName cast between
// value and index.
const char* const kFormatNames[kFormatCount] = {"banner", "interstitial", "static", "rewarded",
                                                "rewardedInterstitial", "appOpen"};
AdSdk* installedSdk = nullptr;
ConsentSdk* installedConsent = nullptr;
}  // namespace

const char* formatName(AdFormat f) { return kFormatNames[static_cast<int>(f)]; }

// The match is exact, so "banner" is found but "Banner" gives nullopt.
std::optional<AdFormat> formatFromName(const std::string& name) {
  for (int i = 0; i < kFormatCount; ++i)
    if (name == kFormatNames[i]) return static_cast<AdFormat>(i);
  return std::nullopt;
}

const char* positionName(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "top-left";
    case AdPosition::TopRight: return "top-right";
    case AdPosition::BottomLeft: return "bottom-left";
    case AdPosition::BottomRight: return "bottom-right";
    case AdPosition::Center: return "centre";
  }
  return "?";
}

const char* consentStatusName(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
  }
  return "Unknown";
}

AdSdk& AdSdk::get() { return installedSdk ? *installedSdk : SimulatedAdNetwork::get(); }
// The pointer is kept but not owned: the object must live as long as it is installed, and nullptr
// brings the simulated network back.
void AdSdk::install(AdSdk* sdk) { installedSdk = sdk; }
ConsentSdk& ConsentSdk::get() { return installedConsent ? *installedConsent : SimulatedConsent::get(); }
void ConsentSdk::install(ConsentSdk* sdk) { installedConsent = sdk; }

}  // namespace ads

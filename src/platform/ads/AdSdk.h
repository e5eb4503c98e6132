#pragma once
// The advertising SDK and the consent SDK as the game sees them. Every completion and
// event reaches the game on the main thread, in the frame's service-callback step. The
// default implementations are the simulated ad network and consent service
// (SimulatedAdNetwork.h); another SDK can be installed behind the same interfaces.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ads {

// Kinds of ad the SDK loads. The static interstitial is an interstitial loaded as a
// second placement; it is a kind of its own so that settings and records keep it apart.
enum class AdFormat { Banner, Interstitial, StaticInterstitial, Rewarded, RewardedInterstitial, AppOpen };
constexpr int kFormatCount = 6;
const char* formatName(AdFormat f);  // "banner", "interstitial", "static", "rewarded" ...
std::optional<AdFormat> formatFromName(const std::string& name);

// Every load takes a request; the game sends an empty one (no keywords, extras or targeting).
struct AdRequest {};
struct AdError {
  std::string message;
};
struct Reward {
  std::string type;
  double amount = 0;
};
struct InitializationStatus {};

// Banner sizes: the named ones and the anchored adaptive size for the current orientation.
struct AdSize {
  enum class Kind { Banner, MediumRectangle, AnchoredAdaptive } kind = Kind::Banner;
  int width = 320;   // in density-independent units; kFullWidth: the screen's width
  int height = 50;   // adaptive sizes get theirs from the SDK
  static constexpr int kFullWidth = -1;
  static AdSize banner() { return {Kind::Banner, 320, 50}; }
  static AdSize mediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }
  static AdSize anchoredAdaptive(int width) { return {Kind::AnchoredAdaptive, width, 0}; }
};
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* positionName(AdPosition p);

// A loaded full-screen ad (interstitial, rewarded, rewarded interstitial, app-open).
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual AdFormat format() const = 0;
  virtual bool canShowAd() const = 0;
  // Rewarded kinds call onEarned when the user has earned the reward.
  virtual void show(std::function<void(const Reward&)> onEarned = nullptr) = 0;
  virtual void destroy() = 0;
  std::function<void()> onImpressionRecorded;
  std::function<void()> onFullScreenContentClosed;
  std::function<void(const AdError&)> onFullScreenContentFailed;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual uint64_t id() const = 0;
  virtual void loadAd(const AdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void destroy() = 0;
  std::function<void()> onBannerAdLoaded;
  std::function<void(const AdError&)> onBannerAdLoadFailed;
};

using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, const AdError* error)>;

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  // The SDK's name, as it begins its log lines.
  virtual std::string name() const = 0;
  virtual void setRaiseAdEventsOnMainThread(bool onMain) = 0;
  // done receives a status, or nullptr when the start failed.
  virtual void initialize(std::function<void(const InitializationStatus*)> done) = 0;
  virtual void load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadCallback done) = 0;
  virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
  // The network's published test unit identifier of a format.
  virtual std::string testUnitId(AdFormat format) const = 0;

  // The installed SDK (the simulated network unless another was installed).
  static AdSdk& get();
  static void install(AdSdk* sdk);  // nullptr: back to the simulated network
};

// ---- consent ----

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
const char* consentStatusName(ConsentStatus s);

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};
struct FormError {
  std::string message;
};
using FormCallback = std::function<void(const FormError* error)>;

class ConsentSdk {
 public:
  virtual ~ConsentSdk() = default;
  virtual void update(const ConsentRequestParameters& params, FormCallback done) = 0;
  virtual bool canRequestAds() const = 0;
  virtual ConsentStatus consentStatus() const = 0;
  virtual void loadAndShowConsentFormIfRequired(FormCallback done) = 0;
  virtual void showPrivacyOptionsForm(FormCallback done) = 0;
  virtual void reset() = 0;

  static ConsentSdk& get();
  static void install(ConsentSdk* sdk);
};

}  // namespace ads

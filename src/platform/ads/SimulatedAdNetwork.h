#pragma once
// The simulated ad network and consent service: local, deterministic, no network. Delays
// (load latency, how long a full-screen ad stays) count the engine's real-time clock, so
// headless runs repeat exactly; answers and events are delivered in the service-callback
// step of a frame. Every call the game makes and every event delivered is written to the
// network's record, from which tests, the scenario runner and the desktop frontend read
// what is loaded and what is on screen. Nothing here draws.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdSdk.h"

namespace ads {

class SimulatedFullScreenAd;
class SimulatedBannerView;

enum class StartAnswer { Ok, Fail, Never };

struct NetworkSettings {
  StartAnswer nextStart = StartAnswer::Ok;  // answers the next start request, then back to Ok
  std::array<bool, kFormatCount> fill{true, true, true, true, true, true};
  // Banners: whether a loaded or shown view reaches the screen.
  std::array<bool, kFormatCount> showSucceeds{true, true, true, true, true, true};
  double latency = 0.5;   // real seconds until a load answers
  double duration = 2.0;  // real seconds a full-screen ad stays before it closes by itself
  int screenWidth = 1280, screenHeight = 720;
};

// One line of the record: a call of the game or an event the network delivered.
struct NetworkEntry {
  int64_t frame = 0;
  double time = 0;         // real time since start
  std::string what;        // "load", "loaded", "load failed", "show", "impression", "closed" ...
  AdFormat format = AdFormat::Banner;
  std::string unitId;
  uint64_t adId = 0;       // 0 for calls that concern no ad
};

// What the network knows of a banner view it created.
struct BannerRecord {
  uint64_t id = 0;
  std::string unitId;
  AdSize size;             // resolved: width and height in units
  AdPosition position = AdPosition::Top;
  bool loaded = false;
  bool onScreen = false;
  bool destroyed = false;
};

class SimulatedAdNetwork : public AdSdk {
 public:
  static SimulatedAdNetwork& get();

  NetworkSettings& settings() { return settings_; }
  // A new launch: pending answers, live ads and the record are dropped; settings stay.
  void resetSession();
  // Settings back to their defaults as well (a new scenario file, a new test).
  void resetAll();

  // AdSdk
  std::string name() const override { return "AdNetwork"; }
  void setRaiseAdEventsOnMainThread(bool onMain) override;
  void initialize(std::function<void(const InitializationStatus*)> done) override;
  void load(AdFormat format, const std::string& unitId, const AdRequest& request, LoadCallback done) override;
  std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;
  std::string testUnitId(AdFormat format) const override;

  // The record.
  const std::vector<NetworkEntry>& record() const { return record_; }
  int count(const std::string& what, std::optional<AdFormat> format = std::nullopt) const;
  // Accepted show requests (each recorded an impression); banners: times a view went on screen.
  int shown(AdFormat format) const { return shown_[static_cast<int>(format)]; }
  int shownTotal() const;
  const std::vector<BannerRecord>& banners() const { return banners_; }
  const BannerRecord* banner(uint64_t id) const;
  bool eventsOnMainThread() const { return eventsOnMainThread_; }
  // The full-screen ad on screen now (0: none) and its format.
  uint64_t fullScreenOnScreen() const { return onScreen_; }
  // The player closes the full-screen ad on screen before it closes by itself: its
  // closed event (and the focus coming back) follow in the next service step.
  void closeFullScreen();
  AdFormat fullScreenFormat() const { return onScreenFormat_; }

 private:
  friend class SimulatedFullScreenAd;
  friend class SimulatedBannerView;
  SimulatedAdNetwork() = default;
  // Runs fn in the service step of the first frame whose real time reaches `due`.
  void deliverAt(double due, std::function<void()> fn);
  void deliverSoon(std::function<void()> fn);
  void note(const std::string& what, AdFormat format, const std::string& unitId, uint64_t adId);
  BannerRecord* bannerRecord(uint64_t id);
  void showFullScreen(SimulatedFullScreenAd& ad, std::function<void(const Reward&)> onEarned);

  NetworkSettings settings_;
  std::vector<NetworkEntry> record_;
  std::vector<BannerRecord> banners_;
  std::array<int, kFormatCount> shown_{};
  uint64_t session_ = 1;  // answers of an earlier session are dropped
  uint64_t nextId_ = 1;
  uint64_t onScreen_ = 0;
  std::function<void()> closeOnScreen_;  // closes the ad on screen, once
  AdFormat onScreenFormat_ = AdFormat::Interstitial;
  bool eventsOnMainThread_ = false;
};

// The consent service: the answer whether ads may be requested, whether a consent form
// is required (a shown form is accepted at once) and errors per step are settings; the
// consent status is kept in the data directory across launches.
struct ConsentSettings {
  bool canRequest = true;
  bool required = false;
  std::optional<std::string> updateError, formError;
  // The form waits for the player's answer (answerForm) instead of being accepted at once:
  // the desktop window shows it with accept and decline.
  bool playerAnswers = false;
};

class SimulatedConsent : public ConsentSdk {
 public:
  static SimulatedConsent& get();
  ConsentSettings& settings() { return settings_; }
  // Reads the stored status from dir ("" keeps it in memory only). A damaged file is
  // reported in the log and read as no consent; it is replaced only by a new answer.
  void open(const std::string& dir);
  void resetAll();  // settings to defaults, status unknown, no directory

  void update(const ConsentRequestParameters& params, FormCallback done) override;
  bool canRequestAds() const override;
  ConsentStatus consentStatus() const override { return status_; }
  void loadAndShowConsentFormIfRequired(FormCallback done) override;
  void showPrivacyOptionsForm(FormCallback done) override;
  void reset() override;

  int formsShown() const { return formsShown_; }
  // A form on screen, waiting for the player (only with playerAnswers).
  bool formPending() const { return static_cast<bool>(pendingForm_); }
  // The player's answer: either way an answer is recorded and the form closes; a decline
  // leaves ads unpersonalised, which this network does not distinguish.
  void answerForm(bool accepted);
  bool lastAnswerAccepted() const { return lastAccepted_; }
  int updates() const { return updates_; }
  static std::string fileName() { return "consent.txt"; }
  // Sets the status and keeps it in the directory given to open (a recorded session's start).
  void storeStatus(ConsentStatus s) { setStatus(s); }

 private:
  SimulatedConsent() = default;
  void setStatus(ConsentStatus s);
  void answer(FormCallback done, std::optional<std::string> error);

  ConsentSettings settings_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  std::string dir_;
  int formsShown_ = 0, updates_ = 0;
  uint64_t session_ = 1;
  FormCallback pendingForm_;
  bool lastAccepted_ = true;
};

}  // namespace ads

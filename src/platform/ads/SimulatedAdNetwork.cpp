/*
 * Plays the part of an ad service inside the process: a load or show is recorded, queued through
 * deliverAt and answered from settings_ once the engine's clock reaches the due time. Full-screen
 * ads carry their own shown and destroyed flags, while a banner's state lives in banners_ and is
 * looked up by id. A queued answer remembers the session it was made in and is dropped after a
 * reset. A full-screen ad goes through load, show, impression and closed, and holds onScreen_ from
 * the accepted show until the close.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <algorithm>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"

namespace ads {

namespace {
double now() { return Engine::get().realtimeSinceStartup(); }
}  // namespace

class SimulatedFullScreenAd : public FullScreenAd, public std::enable_shared_from_this<SimulatedFullScreenAd> {
 public:
  SimulatedFullScreenAd(SimulatedAdNetwork& net, AdFormat format, std::string unitId, uint64_t id)
      : net_(net), format_(format), unitId_(std::move(unitId)), id_(id), session_(net.session_) {}
  AdFormat format() const override { return format_; }
  // Covers just what the ad itself knows. A show can still be refused after true here, when
  // another ad is on screen or showSucceeds is off.
  bool canShowAd() const override { return !shown_ && !destroyed_ && session_ == net_.session_; }
  void show(std::function<void(const Reward&)> onEarned) override { net_.showFullScreen(*this, std::move(onEarned)); }
  void destroy() override {
    if (destroyed_) return;
    destroyed_ = true;
    net_.note("destroy", format_, unitId_, id_);
  }
  uint64_t id() const { return id_; }
  const std::string& unitId() const { return unitId_; }

 private:
  friend class SimulatedAdNetwork;
  SimulatedAdNetwork& net_;
  AdFormat format_;
  std::string unitId_;
  uint64_t id_;
  uint64_t session_;
  bool shown_ = false;
  bool destroyed_ = false;
};

class SimulatedBannerView : public BannerView, public std::enable_shared_from_this<SimulatedBannerView> {
 public:
  SimulatedBannerView(SimulatedAdNetwork& net, std::string unitId, uint64_t id)
      : net_(net), unitId_(std::move(unitId)), id_(id) {}
  uint64_t id() const override { return id_; }
  void loadAd(const AdRequest&) override {
    // Looked up by id on each call, since a kept pointer would dangle when createBanner grows
    // banners_. After a session reset the lookup gives null, which makes an old view inert.
    BannerRecord* rec = net_.bannerRecord(id_);
    if (!rec || rec->destroyed) return;
    net_.note("banner load", AdFormat::Banner, unitId_, id_);
    // Numbers the load so that the newest one wins: after two quick loads loadSeq_ is 2, and the
    // answer carrying 1 is dropped.
    uint64_t seq = ++loadSeq_;
    auto self = shared_from_this();
    net_.deliverAt(now() + net_.settings_.latency, [self, seq] { self->answerLoad(seq); });
  }
  void show() override {
    BannerRecord* rec = net_.bannerRecord(id_);
    if (!rec) return;
    net_.note("banner show", AdFormat::Banner, unitId_, id_);
    if (rec->loaded && !rec->destroyed) setOnScreen(*rec, true);
  }
  void hide() override {
    BannerRecord* rec = net_.bannerRecord(id_);
    if (!rec) return;
    net_.note("banner hide", AdFormat::Banner, unitId_, id_);
    setOnScreen(*rec, false);
  }
  void destroy() override {
    BannerRecord* rec = net_.bannerRecord(id_);
    if (!rec || rec->destroyed) return;
    net_.note("banner destroy", AdFormat::Banner, unitId_, id_);
    setOnScreen(*rec, false);
    // The record stays in banners_ with this flag set, so readers still find the banner, while
    // later loads and pending answers stop at it.
    rec->destroyed = true;
    onBannerAdLoaded = nullptr;
    onBannerAdLoadFailed = nullptr;
  }

 private:
  void answerLoad(uint64_t seq) {
    BannerRecord* rec = net_.bannerRecord(id_);
    if (!rec || rec->destroyed || seq != loadSeq_) return;  // destroyed, or a newer load supersedes
    if (net_.settings_.fill[static_cast<int>(AdFormat::Banner)]) {
      rec->loaded = true;
      setOnScreen(*rec, true);  // a loaded banner is displayed at once
      net_.note("banner loaded", AdFormat::Banner, unitId_, id_);
      // The handler runs last and rec is not used after it: a handler that creates a banner may
      // move the records in memory.
      if (onBannerAdLoaded) onBannerAdLoaded();
    } else {
      rec->loaded = false;
      setOnScreen(*rec, false);
      net_.note("banner load failed", AdFormat::Banner, unitId_, id_);
      if (onBannerAdLoadFailed) onBannerAdLoadFailed(AdError{"No fill."});
    }
  }
  void setOnScreen(BannerRecord& rec, bool on) {
    if (on && !net_.settings_.showSucceeds[static_cast<int>(AdFormat::Banner)]) return;  // the display fails
    // Counts changes from off to on, not calls: show, show, hide, show on a loaded but hidden
    // banner adds 2.
    if (on && !rec.onScreen) ++net_.shown_[static_cast<int>(AdFormat::Banner)];
    rec.onScreen = on;
  }
  SimulatedAdNetwork& net_;
  std::string unitId_;
  uint64_t id_;
  uint64_t loadSeq_ = 0;
};

SimulatedAdNetwork& SimulatedAdNetwork::get() {
  static SimulatedAdNetwork net;
  return net;
}

void SimulatedAdNetwork::resetSession() {
  // Cuts off queued answers and live ads of the old session without having to find them. nextId_
  // keeps running, so ids do not repeat across sessions.
  ++session_;
  record_.clear();
  banners_.clear();
  shown_.fill(0);
  onScreen_ = 0;
  eventsOnMainThread_ = false;
}

void SimulatedAdNetwork::resetAll() {
  resetSession();
  settings_ = NetworkSettings{};
}

void SimulatedAdNetwork::deliverAt(double due, std::function<void()> fn) {
  uint64_t session = session_;
  Engine::get().post([this, due, session, fn = std::move(fn)]() mutable {
    if (session != session_) return;
    // Not due yet, so fn is queued again. The session was checked just above, so the renewed call
    // captures the same one.
    if (!Clock::reached(now(), due)) {
      deliverAt(due, std::move(fn));
      return;
    }
    fn();
  });
}

// The clock counts from startup, so a due time of 0 has already passed and fn runs without further
// waiting.
void SimulatedAdNetwork::deliverSoon(std::function<void()> fn) { deliverAt(0, std::move(fn)); }

void SimulatedAdNetwork::note(const std::string& what, AdFormat format, const std::string& unitId, uint64_t adId) {
  // A long session keeps the recent part of the record; the shown counts are kept apart.
  constexpr size_t kRecordLimit = 100000;
  // Dropping half at once keeps the costly shift rare: at 100000 entries the oldest 50000 go, and
  // the new one makes 50001. count sees just what is left, and indexes into the record shift.
  if (record_.size() >= kRecordLimit) record_.erase(record_.begin(), record_.begin() + kRecordLimit / 2);
  record_.push_back({Engine::get().frameCount(), now(), what, format, unitId, adId});
}

BannerRecord* SimulatedAdNetwork::bannerRecord(uint64_t id) {
  for (auto& b : banners_)
    if (b.id == id) return &b;
  return nullptr;
}

const BannerRecord* SimulatedAdNetwork::banner(uint64_t id) const {
  return const_cast<SimulatedAdNetwork*>(this)->bannerRecord(id);
}

int SimulatedAdNetwork::count(const std::string& what, std::optional<AdFormat> format) const {
  return static_cast<int>(std::count_if(record_.begin(), record_.end(), [&](const NetworkEntry& e) {
    return e.what == what && (!format || e.format == *format);
  }));
}

int SimulatedAdNetwork::shownTotal() const {
  int n = 0;
  for (int s : shown_) n += s;
  return n;
}

void SimulatedAdNetwork::setRaiseAdEventsOnMainThread(bool onMain) {
  // The flag is kept for readers; delivery goes through the engine's queue either way. Calls that
  // concern no ad are filed under Banner, so count with that format includes them.
  eventsOnMainThread_ = onMain;
  note(onMain ? "events on main thread" : "events on any thread", AdFormat::Banner, "", 0);
}

void SimulatedAdNetwork::initialize(std::function<void(const InitializationStatus*)> done) {
  note("initialize", AdFormat::Banner, "", 0);
  // Taken at the call, not at the answer, so a second initialize made before the first is answered
  // already gets Ok. With Never, done is not called at all.
  StartAnswer answer = settings_.nextStart;
  settings_.nextStart = StartAnswer::Ok;
  if (answer == StartAnswer::Never) return;
  deliverSoon([this, answer, done] {
    if (answer == StartAnswer::Ok) {
      note("initialized", AdFormat::Banner, "", 0);
      InitializationStatus status;
      if (done) done(&status);
    } else {
      note("initialize failed", AdFormat::Banner, "", 0);
      if (done) done(nullptr);
    }
  });
}

void SimulatedAdNetwork::load(AdFormat format, const std::string& unitId, const AdRequest&, LoadCallback done) {
  note("load", format, unitId, 0);
  deliverAt(now() + settings_.latency, [this, format, unitId, done] {
    // Fill is read when the answer falls due, so a setting changed during the latency still
    // counts.
    if (format == AdFormat::Banner || !settings_.fill[static_cast<int>(format)]) {
      note("load failed", format, unitId, 0);
      AdError error{format == AdFormat::Banner ? "Banners load through their views." : "No fill."};
      if (done) done(nullptr, &error);
      return;
    }
    // A shared_ptr must own the ad, because showFullScreen calls shared_from_this on it. Its id
    // and session are those of the answer, not of the request.
    auto ad = std::make_shared<SimulatedFullScreenAd>(*this, format, unitId, nextId_++);
    note("loaded", format, unitId, ad->id());
    if (done) done(ad, nullptr);
  });
}

std::shared_ptr<BannerView> SimulatedAdNetwork::createBanner(const std::string& unitId, AdSize size,
                                                             AdPosition position) {
  // The width must be resolved before the height is taken from it. An adaptive height is an eighth
  // of the width, held between 50 and 90: 1280 gives 160, cut to 90; 600 gives 75; 320 gives 40,
  // raised to 50.
  if (size.width == AdSize::kFullWidth) size.width = settings_.screenWidth;
  if (size.kind == AdSize::Kind::AnchoredAdaptive) size.height = std::clamp(size.width / 8, 50, 90);
  auto view = std::make_shared<SimulatedBannerView>(*this, unitId, nextId_++);
  banners_.push_back({view->id(), unitId, size, position, false, false, false});
  note("banner create", AdFormat::Banner, unitId, view->id());
  return view;
}

std::string SimulatedAdNetwork::testUnitId(AdFormat format) const {
  switch (format) {
    case AdFormat::Banner: return "adnet-test/banner";
    case AdFormat::Interstitial:
    case AdFormat::StaticInterstitial: return "adnet-test/interstitial";
    case AdFormat::Rewarded: return "adnet-test/rewarded";
    case AdFormat::RewardedInterstitial: return "adnet-test/rewarded-interstitial";
    case AdFormat::AppOpen: return "adnet-test/app-open";
  }
  return "";
}

void SimulatedAdNetwork::showFullScreen(SimulatedFullScreenAd& ad, std::function<void(const Reward&)> onEarned) {
  note("show", ad.format_, ad.unitId_, ad.id_);
  auto self = ad.shared_from_this();
  std::string refusal;
  // The first reason that applies is reported. Except for the last one, a refusal leaves shown_
  // alone, so an ad turned away because another was on screen can be shown later.
  if (ad.session_ != session_) refusal = "The ad belongs to an earlier session.";
  else if (ad.destroyed_) refusal = "The ad was destroyed.";
  else if (ad.shown_) refusal = "The ad has already been shown.";
  else if (onScreen_) refusal = "Another full-screen ad is on screen.";
  else if (!settings_.showSucceeds[static_cast<int>(ad.format_)]) {
    refusal = "The ad could not be shown.";
    ad.shown_ = true;  // an ad that failed to show is used up, as on a phone
  }
  if (!refusal.empty()) {
    deliverSoon([this, self, refusal] {
      note("show failed", self->format_, self->unitId_, self->id_);
      if (self->onFullScreenContentFailed) self->onFullScreenContentFailed(AdError{refusal});
    });
    return;
  }
  ad.shown_ = true;
  // Taken before the impression is delivered, so a second show in the same frame is already
  // refused.
  onScreen_ = ad.id_;
  onScreenFormat_ = ad.format_;
  ++shown_[static_cast<int>(ad.format_)];
  deliverSoon([this, self, onEarned] {
    note("impression", self->format_, self->unitId_, self->id_);
    if (self->onImpressionRecorded) self->onImpressionRecorded();
    Engine::get().sendFocus(false);  // the ad covers the app
    // The timer and closeFullScreen share this closure, so an early close earns the reward too.
    // Both run copies, so clearing closeOnScreen_ inside does not destroy the one running. If ad 7
    // was closed early and ad 8 is up, the timer of 7 finds 8 in onScreen_ and returns.
    closeOnScreen_ = [this, self, onEarned] {
      if (onScreen_ != self->id_) return;  // closed already (by the player or by itself)
      closeOnScreen_ = nullptr;
      bool rewarded = self->format_ == AdFormat::Rewarded || self->format_ == AdFormat::RewardedInterstitial;
      if (rewarded && onEarned) {
        note("reward", self->format_, self->unitId_, self->id_);
        onEarned(Reward{"coins", 1});
      }
      // Freed before the closed event, so that its handler can show the next ad; a show from the
      // reward handler is still refused. The next ad's impression is queued, so focus comes back
      // before it is taken again.
      onScreen_ = 0;
      note("closed", self->format_, self->unitId_, self->id_);
      if (self->onFullScreenContentClosed) self->onFullScreenContentClosed();
      Engine::get().sendFocus(true);
    };
    deliverAt(now() + settings_.duration, closeOnScreen_);
  });
}

void SimulatedAdNetwork::closeFullScreen() {
  // The closer is installed in the impression step, so an earlier request has nothing to close.
  // After two requests the second copy no longer finds its id in onScreen_ and returns.
  if (onScreen_ && closeOnScreen_) deliverSoon(closeOnScreen_);
}

}  // namespace ads

#pragma once
// What happened to the advertising controller's full-screen ads, published as it happens:
// a reward earned, an ad closed, a load or a show that failed. Whoever reacts subscribes
// (the menu's hand-off to its loading panel after an interstitial; the coin reward after a
// rewarded interstitial, wired in AdOutcomes.cpp); the controller knows none of them.
#include <functional>
#include <utility>

#include "platform/core/Hooks.h"

enum class AdKind { Interstitial, StaticInterstitial, RewardedVideo, RewardedInterstitial, AppOpen };

struct AdOutcome {
  enum class What { RewardEarned, Closed, LoadFailed, ShowFailed };
  What what;
  AdKind ad;
  bool is(What w, AdKind k) const { return what == w && ad == k; }
};

namespace AdOutcomes {
inline HookList<const AdOutcome&>& subscribers() {
  static HookList<const AdOutcome&> list;
  return list;
}
// fn hears every outcome, in the order subscriptions were made, until the handle goes.
[[nodiscard]] inline Hook Subscribe(std::function<void(const AdOutcome&)> fn) {
  return subscribers().add(std::move(fn));
}
inline void Publish(const AdOutcome& o) { subscribers().run(o); }
}  // namespace AdOutcomes

#include "AdsManager/AdOutcomes.h"

#include "GameRules.h"

namespace {
// The game rules' reaction, wired here so the rules know nothing of ads: a rewarded
// interstitial pays the coin reward when it closes, whether or not its reward was earned.
const Hook payRewardedInterstitial = AdOutcomes::Subscribe([](const AdOutcome& o) {
  if (o.is(AdOutcome::What::Closed, AdKind::RewardedInterstitial)) GameRules::PayCoinReward();
});
}  // namespace

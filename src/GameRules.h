#pragma once
// Game-wide steps that the gameplay controller, the menu controller and the level scripts
// share, written once here (level steps: LevelScriptSteps). They use the store and the coin
// counter only; whoever reacts to something else (an ad closing, AdOutcomes.cpp) calls them.
#include "platform/core/Engine.h"

namespace GameRules {

// Showing and hiding scene objects; absent ones are skipped.
void Show(const Ref<GameObject>& obj);
void Hide(const Ref<GameObject>& obj);
void SetShown(const Ref<GameObject>& obj, bool shown);
bool Shown(const Ref<GameObject>& obj);  // present and active in the hierarchy

// While the device is offline: says so in the log and shows the panel (once shown, it is
// left alone).
void ShowOfflinePanelWhileOffline(const Ref<GameObject>& panel);

// The coin reward of a free-coins button and a rewarded interstitial (a completed level pays
// what the level table says).
inline constexpr int kReward = 500;
// kReward coins: added to the saved balance, and flown in from the selected button when the
// coin counter and the button record are there.
void PayCoinReward();

// Idle sessions, on the real-time clock (it keeps running in the background).
// Going to the background records the time; returns true when coming back (check then).
bool ResumedFromPause(bool paused, double& lastActiveTime);
// True when the time since lastActiveTime reached the limit; else records now as active.
bool IdleLimitReached(double& lastActiveTime, float inactiveDuration);
void LogSessionExpired();

}  // namespace GameRules

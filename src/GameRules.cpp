/*
 * Holds small free functions shared by the game's scripts, with no state of their own. The pause
 * and idle functions work on the caller's lastActiveTime: one stamps it when the app pauses, the
 * other measures from it and may move it on.
 */
#include "GameRules.h"

#include "CoinsCanvas/CoinsManager.h"
#include "CoinsCanvas/CurrentButton.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/store/SaveSchema.h"

namespace GameRules {

void Show(const Ref<GameObject>& obj) { SetShown(obj, true); }
void Hide(const Ref<GameObject>& obj) { SetShown(obj, false); }

void SetShown(const Ref<GameObject>& obj, bool shown) {
  // An empty reference is ignored.
  if (GameObject* g = obj.get()) g->SetActive(shown);
}

bool Shown(const Ref<GameObject>& obj) { return obj && obj->activeInHierarchy(); }

void ShowOfflinePanelWhileOffline(const Ref<GameObject>& panel) {
  if (Application::internetReachability() != NetworkReachability::NotReachable) return;
  Debug::Log("No internet connection available.");
  if (!Shown(panel)) Show(panel);
}

void PayCoinReward() {
  CoinsManager* coins = CoinsManager::instance.get();
  CurrentButton* button = CurrentButton::Instance.get();
  if (coins && button) coins->AddCoins(button->currentButton, kReward);
  // The balance is credited even when no coins can fly.
  Save::score.set(Mathf::AddClamped(Save::score.get(), kReward));
}

bool ResumedFromPause(bool paused, double& lastActiveTime) {
  if (paused) lastActiveTime = Engine::get().realtimeSinceStartup();
  return !paused;
}

bool IdleLimitReached(double& lastActiveTime, float inactiveDuration) {
  // The real-time clock is a running sum, so an absence of exactly the limit may read a
  // hair short of it: the clock's allowance counts as reached.
  double now = Engine::get().realtimeSinceStartup();
  if (Clock::reached(now - lastActiveTime, inactiveDuration)) return true;
  // Only a check within the limit moves the stamp: with a limit of 5000 and a stamp of 100, a
  // check at 4000 restarts from 4000, while one at 5100 reports true.
  lastActiveTime = now;
  return false;
}

void LogSessionExpired() { Debug::Log("Session expired due to inactivity."); }

}  // namespace GameRules

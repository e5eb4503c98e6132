#pragma once
// The game's analytics logger: each operation sends one named event with fixed parameter
// names. Other scripts reach the newest logger through `instance` and skip their events
// when no live logger exists.
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class GameEvents : public Behaviour {
 public:
  static void Register(TypeBuilder<GameEvents>& t);
  static Ref<GameEvents> instance;  // the logger created last
  void Awake() override;
  // "player_unlock"; note that "player_level" carries currentTruck.
  void LogUnlockEvent(std::string unlockType, std::string unlockName, int currentTruck, int coinsSpent);
  void LogPanelOpenEvent(std::string panelName);
  void LogLevel(int level);
  void LogAdImpression(std::string adType, std::string adNetwork, std::string placementID, double revenue);
  // Hands the message to the crash reporter as one log line; sends no event.
  void LodCrashes(std::string message);
};

#pragma once
// The analytics logger. This header first declares what other scripts call.
#include <string>

#include "platform/Engine.h"

class GameEvents : public Behaviour {
 public:
  static Ref<GameEvents> instance;
  void LogPanelOpenEvent(std::string panelName);
  void LogLevel(int level);
  void LogUnlockEvent();
  void LogAdImpression();
  void LodCrashes();
};

#pragma once
// The coin fly-in counter. This header first declares what other scripts call.
#include "platform/Engine.h"

class CoinsManager : public Behaviour {
 public:
  static Ref<CoinsManager> instance;
  void AddCoins(Vector3 collectedCoinPosition, int amount);
};

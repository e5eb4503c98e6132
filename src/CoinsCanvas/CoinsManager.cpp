// Placeholder body until the coin counter lands.
#include "CoinsCanvas/CoinsManager.h"

Ref<CoinsManager> CoinsManager::instance;

void CoinsManager::AddCoins(Vector3, int) {}

static const TypeRegistration<CoinsManager> reg("CoinsManager", [](auto& t) {
  t.staticField("instance", &CoinsManager::instance);
});

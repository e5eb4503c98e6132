// Placeholder bodies until the analytics logger lands.
#include "GameEvents.h"

Ref<GameEvents> GameEvents::instance;

void GameEvents::LogPanelOpenEvent(std::string) {}
void GameEvents::LogLevel(int) {}
void GameEvents::LogUnlockEvent() {}
void GameEvents::LogAdImpression() {}
void GameEvents::LodCrashes() {}

static const TypeRegistration<GameEvents> reg("GameEvents", [](auto& t) {
  t.staticField("instance", &GameEvents::instance);
});

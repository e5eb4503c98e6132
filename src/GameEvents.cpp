/*
 * Turns gameplay moments into analytics records. Awake publishes the component through the static
 * instance, and callers go through that to the Log methods, which pack their arguments into a
 * single event for the analytics service. LodCrashes writes to the crash reporter instead. No
 * method keeps anything between calls, so they can be called in any order.
 */
#include "GameEvents.h"

#include "platform/analytics/Analytics.h"

Ref<GameEvents> GameEvents::instance;

// Assigned without a check, so a later logger replaces an earlier one; GameManager does the
// opposite and keeps the first.
void GameEvents::Awake() { instance = this; }

void GameEvents::LogUnlockEvent(std::string unlockType, std::string unlockName, int currentTruck, int coinsSpent) {
  // The braces widen int to int64_t explicitly, and the compiler would reject them if the
  // conversion could lose a value.
  AnalyticsService::get().logEvent("player_unlock", {{"unlock_type", unlockType},
                                                     {"unlock_name", unlockName},
                                                     {"player_level", int64_t{currentTruck}},
                                                     {"coins_spent", int64_t{coinsSpent}}});
  Debug::Log("Logged Player Unlock event: " + unlockType + " - " + unlockName);
}

void GameEvents::LogPanelOpenEvent(std::string panelName) {
  AnalyticsService::get().logEvent("panel_open", {{"panel_name", panelName}});
  Debug::Log("Logged Panel Open event: " + panelName);
}

void GameEvents::LogLevel(int level) {
  AnalyticsService::get().logEvent("Current_Level", {{"current_Selected_Level", int64_t{level}}});
}

void GameEvents::LogAdImpression(std::string adType, std::string adNetwork, std::string placementID, double revenue) {
  AnalyticsService::get().logEvent("ad_impression", {{"ad_type", adType},
                                                     {"ad_network", adNetwork},
                                                     {"placement_id", placementID},
                                                     {"revenue", revenue}});
  Debug::Log("Ad impression logged: " + adType + " on " + adNetwork);
}

void GameEvents::LodCrashes(std::string message) { AnalyticsService::get().crashReporter().log(message); }

void GameEvents::Register(TypeBuilder<GameEvents>& t) {
  t.staticField("instance", &GameEvents::instance);
  t.method("LogPanelOpenEvent", &GameEvents::LogPanelOpenEvent);
  t.method("LogLevel", &GameEvents::LogLevel);
  t.method("LodCrashes", &GameEvents::LodCrashes);
}
static const TypeRegistration<GameEvents> reg("GameEvents");

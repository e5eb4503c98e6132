/*
 * Keeps three process-wide lists that other code fills through the register functions and reads
 * back in registration order. Each list is created on first use, so registering from another
 * file's static initialiser works whatever the initialisation order.
 */
#include "app/ScenarioApi.h"

namespace {
std::vector<ScenarioCommand>& commands() {
  static std::vector<ScenarioCommand> c;
  return c;
}
std::vector<ScenarioLifecycle>& lifecycles() {
  static std::vector<ScenarioLifecycle> l;
  return l;
}
std::vector<std::function<void(GameObject&)>>& teleportHooks() {
  static std::vector<std::function<void(GameObject&)>> h;
  return h;
}
}  // namespace

void registerScenarioTeleportHook(std::function<void(GameObject& moved)> hook) {
  teleportHooks().push_back(std::move(hook));
}
const std::vector<std::function<void(GameObject&)>>& scenarioTeleportHooks() { return teleportHooks(); }

void registerScenarioCommand(ScenarioCommand cmd) { commands().push_back(std::move(cmd)); }
void registerScenarioLifecycle(ScenarioLifecycle steps) { lifecycles().push_back(std::move(steps)); }
// The caller gets the live list, so registering while iterating over it can invalidate the
// iterators.
const std::vector<ScenarioCommand>& scenarioCommands() { return commands(); }
const std::vector<ScenarioLifecycle>& scenarioLifecycles() { return lifecycles(); }

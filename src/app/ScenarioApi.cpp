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
}  // namespace

void registerScenarioCommand(ScenarioCommand cmd) { commands().push_back(std::move(cmd)); }
void registerScenarioLifecycle(ScenarioLifecycle steps) { lifecycles().push_back(std::move(steps)); }
const std::vector<ScenarioCommand>& scenarioCommands() { return commands(); }
const std::vector<ScenarioLifecycle>& scenarioLifecycles() { return lifecycles(); }

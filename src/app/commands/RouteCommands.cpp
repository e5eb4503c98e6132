// Scenario commands for the level's route:
//   autodrive KMH | autodrive off   (the autopilot drives the active truck along the route)
#include <cmath>
#include <cstdlib>

#include "app/ScenarioApi.h"
#include "platform/route/Autopilot.h"

namespace {
using Args = std::vector<ScenarioToken>;

bool cruiseSpeed(const ScenarioToken& t, double& kmh) {
  if (t.quoted || t.text.empty()) return false;
  char* end = nullptr;
  kmh = std::strtod(t.text.c_str(), &end);
  return *end == '\0' && std::isfinite(kmh) && kmh > 0 && kmh <= 200;
}

const ScenarioRegistration reg([] {
  registerScenarioCommand({
      "autodrive",
      ScenarioCommand::When::AfterLaunch,
      [](const Args& a) -> std::string {
        double kmh;
        if (a.size() == 1 && !a[0].quoted && a[0].text == "off") return "";
        if (a.size() == 1 && cruiseSpeed(a[0], kmh)) return "";
        return "usage: autodrive KMH (above 0, up to 200) | autodrive off";
      },
      [](const Args& a, ScenarioWorld&) -> std::string {
        double kmh = 0;
        if (a[0].text == "off") Autopilot::disengage();
        else if (cruiseSpeed(a[0], kmh)) Autopilot::engage(float(kmh));
        return "";
      },
      {},
  });
});
}  // namespace

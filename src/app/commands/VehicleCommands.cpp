// Scenario expectations about the trucks:
//   expect upright SEL true|false   (the object's up vector within 45 degrees of world up)
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/ScenarioApi.h"
#include "platform/core/GameObject.h"

namespace {
using Args = std::vector<ScenarioToken>;

const ScenarioRegistration reg([] {
  registerScenarioCommand({
      "expect upright",
      ScenarioCommand::When::AfterLaunch,
      [](const Args& a) -> std::string {
        if (a.size() != 2 || a[0].quoted || a[1].quoted || (a[1].text != "true" && a[1].text != "false"))
          return "usage: expect upright SEL true|false";
        return "";
      },
      {},
      [](const Args& a, ScenarioWorld& world, std::string& expected, std::string& got) {
        expected = a[1].text;
        GameObject* g = world.object(a[0].text, got);
        if (!g) return false;
        Vector3 up = g->transform().up();
        float tilt = std::acos(std::clamp(up.y / std::max(up.magnitude(), 1e-6f), -1.0f, 1.0f)) * Mathf::Rad2Deg;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s (tilted %.1f degrees)", tilt <= 45 ? "true" : "false", tilt);
        got = buf;
        return (tilt <= 45) == (expected == "true");
      },
  });

});
}  // namespace

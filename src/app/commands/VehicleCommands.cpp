// Scenario expectations about the trucks:
//   expect upright SEL true|false   (the object's up vector within 45 degrees of world up)
//   expect gear SEL N               (the truck's current gear: 0 neutral, -1 reverse, 1.. forward)
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/ScenarioApi.h"
#include "platform/core/GameObject.h"
#include "platform/vehicle/TruckController.h"

namespace {
using Args = std::vector<ScenarioToken>;

// A gear is an unquoted whole number from -1 to 99. strtol stops at the first character it can't
// use, so "2x" leaves end on the x and is refused.
bool isGear(const ScenarioToken& t) {
  if (t.quoted || t.text.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(t.text.c_str(), &end, 10);
  return *end == '\0' && v >= -1 && v <= 99;
}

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
        // The y of the unit up vector is the cosine of the tilt: 1 gives 0 degrees, 0 gives 90 for
        // a truck on its side. The floor of 1e-6 avoids a division by zero, and the clamp keeps a
        // rounded 1.0000001 from making acos return NaN.
        float tilt = std::acos(std::clamp(up.y / std::max(up.magnitude(), 1e-6f), -1.0f, 1.0f)) * Mathf::Rad2Deg;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s (tilted %.1f degrees)", tilt <= 45 ? "true" : "false", tilt);
        got = buf;
        // Passes when the measured state agrees with the word asked for: a tilt of 60 degrees
        // satisfies "false", and exactly 45 still counts as upright.
        return (tilt <= 45) == (expected == "true");
      },
  });

  registerScenarioCommand({
      "expect gear",
      ScenarioCommand::When::AfterLaunch,
      [](const Args& a) -> std::string {
        if (a.size() != 2 || a[0].quoted || !isGear(a[1])) return "usage: expect gear SEL N (-1 reverse, 0 neutral, 1..)";
        return "";
      },
      {},
      [](const Args& a, ScenarioWorld& world, std::string& expected, std::string& got) {
        expected = a[1].text;
        Component* c = world.component(
            a[0].text, [](const Component* k) { return dynamic_cast<const TruckController*>(k) != nullptr; },
            "TruckController", got);
        if (!c) return false;
        // The static_cast relies on the predicate above, which accepts only a TruckController.
        got = std::to_string(static_cast<TruckController*>(c)->gear());
        return got == expected;
      },
  });
});
}  // namespace

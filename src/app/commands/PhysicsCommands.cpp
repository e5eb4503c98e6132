// Scenario commands for physics and the vehicle controller:
//   drive THROTTLE STEER BRAKE      (held until changed; the truck being driven; takes the wheel
//                                    back from the autopilot)
//   walk X Z                        (held until changed; the walking character)
//   expect kinematic SEL true|false
//   expect speed SEL MIN MAX        (km/h of the object's rigid body)
// and `teleport` of an object with bodies leaves them at rest.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/ScenarioApi.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/route/Autopilot.h"
#include "platform/vehicle/VehicleControls.h"
#include "platform/vehicle/WalkingController.h"

namespace {
using Args = std::vector<ScenarioToken>;

bool readNumber(const ScenarioToken& t, double lo, double hi, double& out) {
  if (t.quoted || t.text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(t.text.c_str(), &end);
  return *end == '\0' && std::isfinite(out) && out >= lo && out <= hi;
}

// Checks that every argument from `first` on is a number in its range.
std::string numbers(const Args& a, size_t first, const std::vector<std::pair<double, double>>& ranges,
                    const char* usage) {
  if (a.size() != first + ranges.size()) return std::string("usage: ") + usage;
  for (size_t i = 0; i < ranges.size(); ++i) {
    double v;
    if (!readNumber(a[first + i], ranges[i].first, ranges[i].second, v))
      return "bad number '" + a[first + i].text + "' (usage: " + usage + ")";
  }
  return "";
}

double value(const ScenarioToken& t) { return std::strtod(t.text.c_str(), nullptr); }

Rigidbody* bodyOf(const std::string& sel, ScenarioWorld& world, std::string& error) {
  Component* c = world.component(
      sel, [](const Component* k) { return dynamic_cast<const Rigidbody*>(k) != nullptr; }, "Rigidbody", error);
  return static_cast<Rigidbody*>(c);
}

std::string kmh(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f km/h", v);
  return buf;
}

void stopBodies(GameObject& g) {
  for (auto* rb : g.GetComponents<Rigidbody>()) rb->stop();
  for (auto& child : g.children()) stopBodies(*child);
}

const ScenarioRegistration reg([] {
  registerScenarioCommand({
      "drive",
      ScenarioCommand::When::AnyTime,
      [](const Args& a) {
        return numbers(a, 0, {{-1, 1}, {-1, 1}, {0, 1}}, "drive THROTTLE STEER BRAKE (-1..1, -1..1, 0..1)");
      },
      [](const Args& a, ScenarioWorld&) -> std::string {
        if (Autopilot::engaged()) Autopilot::disengage();
        VehicleControls::setInput(float(value(a[0])), float(value(a[1])), float(value(a[2])));
        return "";
      },
      {},
  });

  registerScenarioCommand({
      "walk",
      ScenarioCommand::When::AnyTime,
      [](const Args& a) { return numbers(a, 0, {{-1, 1}, {-1, 1}}, "walk X Z (-1..1 each)"); },
      [](const Args& a, ScenarioWorld&) -> std::string {
        WalkingController::setInput({float(value(a[0])), float(value(a[1]))});
        return "";
      },
      {},
  });

  registerScenarioCommand({
      "expect kinematic",
      ScenarioCommand::When::AfterLaunch,
      [](const Args& a) -> std::string {
        if (a.size() != 2 || a[0].quoted || a[1].quoted || (a[1].text != "true" && a[1].text != "false"))
          return "usage: expect kinematic SEL true|false";
        return "";
      },
      {},
      [](const Args& a, ScenarioWorld& world, std::string& expected, std::string& got) {
        expected = a[1].text;
        Rigidbody* rb = bodyOf(a[0].text, world, got);
        if (!rb) return false;
        got = rb->isKinematic() ? "true" : "false";
        return got == expected;
      },
  });

  registerScenarioCommand({
      "expect speed",
      ScenarioCommand::When::AfterLaunch,
      [](const Args& a) -> std::string {
        if (a.empty() || a[0].quoted) return "usage: expect speed SEL MIN MAX";
        std::string e = numbers(a, 1, {{0, 1e6}, {0, 1e6}}, "expect speed SEL MIN MAX");
        if (e.empty() && value(a[1]) > value(a[2])) return "expect speed: MIN is above MAX";
        return e;
      },
      {},
      [](const Args& a, ScenarioWorld& world, std::string& expected, std::string& got) {
        expected = "between " + a[1].text + " and " + a[2].text + " km/h";
        Rigidbody* rb = bodyOf(a[0].text, world, got);
        if (!rb) return false;
        float v = rb->speedKmh();
        got = kmh(v);
        return v >= value(a[1]) && v <= value(a[2]);
      },
  });

  // A teleported object arrives with no velocity, its bodies and those below it alike.
  registerScenarioTeleportHook([](GameObject& moved) { stopBodies(moved); });
});
}  // namespace

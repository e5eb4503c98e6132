// Scenario commands for the level's route:
//   autodrive KMH | autodrive off   (the autopilot drives the active truck along the route)
//   expect rotation SEL DEG [TOL]   (a UI element's on-screen turn, degrees clockwise from
//                                    pointing up, within TOL (1), modulo 360)
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/ScenarioApi.h"
#include "platform/core/GameObject.h"
#include "platform/route/Autopilot.h"

namespace {
using Args = std::vector<ScenarioToken>;

// Drives the truck through the autopilot and checks how far a UI element is turned on screen.
// Parse accepts only finite numbers read to the end of the word, and the later steps convert the
// same words again.
bool number(const ScenarioToken& t, double& out) {
  if (t.quoted || t.text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(t.text.c_str(), &end);
  return *end == '\0' && std::isfinite(out);
}

// Degrees clockwise on screen: a widget turned about its z axis turns anticlockwise.
double screenRotation(const GameObject& go) {
  // fmod keeps the sign, so a z angle of 90 gives -90 here and 270 after the next line, while -30
  // gives 30.
  double a = std::fmod(-go.transform().eulerAngles().z, 360.0);
  return a < 0 ? a + 360.0 : a + 0.0;  // + 0.0: no "-0"
}

bool cruiseSpeed(const ScenarioToken& t, double& kmh) {
  if (t.quoted || t.text.empty()) return false;
  char* end = nullptr;
  kmh = std::strtod(t.text.c_str(), &end);
  // Zero is refused, as stopping is done with `autodrive off`. kmh may be written even when the
  // word is refused, so use it only on true.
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

  registerScenarioCommand({
      "expect rotation",
      ScenarioCommand::When::AfterLaunch,
      [](const Args& a) -> std::string {
        double v;
        // v is reused, so the sign test applies to TOL alone; DEG may be negative, and -90 means
        // the same as 270.
        bool ok = (a.size() == 2 || a.size() == 3) && !a[0].quoted && number(a[1], v) &&
                  (a.size() == 2 || (number(a[2], v) && v >= 0));
        return ok ? "" : "usage: expect rotation SEL DEG [TOL]";
      },
      {},
      [](const Args& a, ScenarioWorld& world, std::string& expected, std::string& got) {
        double want = std::strtod(a[1].text.c_str(), nullptr);
        double tol = a.size() == 3 ? std::strtod(a[2].text.c_str(), nullptr) : 1.0;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g degrees (within %g)", want, tol);
        expected = buf;
        // On failure the selector's error goes straight into got and becomes the reported result.
        GameObject* go = world.object(a[0].text, got);
        if (!go) return false;
        double have = screenRotation(*go);
        std::snprintf(buf, sizeof buf, "%.2f degrees", have);
        got = buf;
        double diff = std::fabs(std::fmod(have - want, 360.0));
        // Takes the shorter way round the circle: 359 against 1 differs by 358 one way and 2 the
        // other, so it fails with the default tolerance of 1 and passes with 2.
        return std::min(diff, 360.0 - diff) <= tol;
      },
  });
});
}  // namespace

// Which dashboard arrows the window draws blinking: those the HUD hid to indicate, of the
// indicator lamps on a shown truck. A small truck with two indicators and a brake lamp.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screen/UiCanvas.h"
#include "platform/core/Engine.h"
#include "platform/render/Marker.h"
#include "platform/serialize/SceneLoader.h"

namespace {

const char* kScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Left", "components": [{"type": "Image", "sprite": "indicator_left"}]},
    {"name": "Right", "components": [{"type": "Image", "sprite": "indicator_right"}]}]},
  {"name": "Truck", "children": [
    {"name": "LampL", "components": [{"type": "Lamp", "role": "IndicatorLeft", "dashboardArrow": "/Canvas/Left"}]},
    {"name": "LampL2", "components": [{"type": "Lamp", "role": "IndicatorLeft", "dashboardArrow": "/Canvas/Left"}]},
    {"name": "LampR", "components": [{"type": "Lamp", "role": "IndicatorRight", "dashboardArrow": "/Canvas/Right"}]},
    {"name": "Brake", "components": [{"type": "Lamp", "role": "Brake", "dashboardArrow": "/Canvas/Right"}]}]}]})";

struct Case {
  const char* name;
  bool leftShown, rightShown, truckShown;
  std::vector<std::string> expected;  // names of the arrows drawn blinking
};

TEST(IndicatorArrows, AreTheHiddenArrowsOfAShownTrucksIndicators) {
  const Case cases[] = {
      {"neither side indicating", true, true, true, {}},
      {"left indicating, listed once for its two lamps", false, true, true, {"Left"}},
      {"both indicating", false, false, true, {"Left", "Right"}},
      {"the truck hidden", false, false, false, {}},
  };
  for (const Case& c : cases) {
    Engine::reset();
    SceneLoader::setBaseDir(TRUCK_SOURCE_DIR);
    Engine& e = Engine::get();
    e.setBuildScenes({{"lamps", "lamps"}});
    e.setSceneBuilder([](const std::string&, Scene& into) { return SceneLoader::loadText(kScene, "lamps.json", into); });
    ASSERT_EQ(e.loadSceneNow(0), "") << c.name;
    GameObject::Find("/Canvas/Left")->SetActive(c.leftShown);
    GameObject::Find("/Canvas/Right")->SetActive(c.rightShown);
    GameObject::Find("/Truck")->SetActive(c.truckShown);
    std::vector<GameObject*> found{GameObject::Find("/Truck")};  // filled with something to see it cleared
    indicatingArrows(found);
    std::vector<std::string> names;
    for (GameObject* go : found) names.push_back(go->name());
    EXPECT_EQ(names, c.expected) << c.name;
    Engine::reset();
  }
}

TEST(IndicatorArrows, BlinkAboutOneAndAHalfTimesASecond) {
  int changes = 0;
  bool last = Lamp::blinkLit(0);
  for (int i = 1; i <= 1000; ++i) {  // ten seconds in steps of 10 ms
    bool lit = Lamp::blinkLit(i * 0.01f);
    if (lit && !last) ++changes;
    last = lit;
  }
  EXPECT_GE(changes, 14);
  EXPECT_LE(changes, 16);
}

}  // namespace

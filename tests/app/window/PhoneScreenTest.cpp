// A phone's screen: the canvas keeps within the safe area, a touch screen's targets and
// driving controls are big enough for a thumb, touch-only layout applies only there, and
// the layout checker's touch rules find what a thumb would get wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "app/screen/InputMap.h"
#include "app/screen/LayoutCheck.h"
#include "app/screen/UiCanvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/vehicle/VehicleControls.h"
#include "support/ProcessFixture.h"

namespace {

// A phone held sideways, 844x390 CSS px at 3x, a notch of 47 on the left.
ScreenProfile phone(float insetL = 47) {
  ScreenProfile p;
  p.touch = true;
  p.pixelsPerCss = 3;
  p.insetL = insetL;
  return p;
}
constexpr int kPhoneW = 2532, kPhoneH = 1170;

class PhoneScreenTest : public ProcessFixture {
 protected:
  void load(const std::string& widgets) {
    static std::string scene;
    scene = R"({"objects": [{"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
               "components": [{"type": "Canvas"}], "children": [)" + widgets + "]}]}";
    SceneLoader::setBaseDir(TRUCK_SOURCE_DIR);
    Engine& e = Engine::get();
    e.setBuildScenes({{"ui", "ui"}});
    e.setSceneBuilder([](const std::string&, Scene& into) { return SceneLoader::loadText(scene, "ui.json", into); });
    ASSERT_EQ(e.loadSceneNow(0), "");
  }
  static UiCanvas::Box box(const UiCanvas& cv, const char* path) {
    GameObject* go = GameObject::Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? cv.toWindow(cv.rectOf(*go)) : UiCanvas::Box{};
  }
};

// A small button at the left edge with a label that fills it, and a touch-only shift.
const char* kSmallButton = R"({"name": "Pause", "rect": {"anchor": [0, 1], "size": [80, 60], "position": [80, -80]},
  "components": [{"type": "Image", "sprite": "button"}, {"type": "Button"}],
  "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                "components": [{"type": "Text", "text": "II"}]}]},
  {"name": "Moved", "rect": {"size": [200, 200], "position": [0, 0], "touchSize": [300, 100], "touchMove": [50, 0]},
   "components": [{"type": "Image", "sprite": "button"}]})";

TEST_F(PhoneScreenTest, TheCanvasKeepsWithinTheSafeArea) {
  load(kSmallButton);
  UiCanvas cv = UiCanvas::forWindow(kPhoneW, kPhoneH, 1, phone());
  EXPECT_FLOAT_EQ(cv.originX, 141) << "47 CSS px at 3x";
  EXPECT_NEAR(cv.width * cv.scale, kPhoneW - 141, 0.01f);
  UiCanvas::Box b = box(cv, "/Canvas/Pause");
  EXPECT_GE(b.x0, 141) << "the corner button stands clear of the notch";
  // Insets beyond reason are kept to a third of the screen; a NaN is none.
  ScreenProfile odd = phone(1e6f);
  odd.insetT = std::numeric_limits<float>::quiet_NaN();
  UiCanvas big = UiCanvas::forWindow(kPhoneW, kPhoneH, 1, odd);
  EXPECT_NEAR(big.originX, kPhoneW / 3.0f, 0.01f);
  EXPECT_EQ(big.originY, 0);
}

TEST_F(PhoneScreenTest, ATouchScreensTargetsAreAThumbWideAndOnlyThere) {
  load(kSmallButton);
  struct Case {
    const char* name;
    ScreenProfile screen;
    float pauseCss, movedW, movedX;  // CSS px (0: as laid out); the moved widget in canvas units
  };
  ScreenProfile desktop;
  desktop.pixelsPerCss = 3;  // a dense desktop screen: as laid out
  const Case cases[] = {
      {"phone", phone(), 44, 300, 50},  // no button: its touch size and shift only
      {"dense desktop", desktop, 0, 200, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiCanvas cv = UiCanvas::forWindow(kPhoneW, kPhoneH, 1, c.screen);
    UiCanvas::Box p = box(cv, "/Canvas/Pause"), l = box(cv, "/Canvas/Pause/Label");
    float perCss = c.screen.pixelsPerCss;
    if (c.pauseCss > 0) {
      EXPECT_NEAR((p.x1 - p.x0) / perCss, c.pauseCss, 0.05f);
      EXPECT_NEAR((p.y1 - p.y0) / perCss, c.pauseCss, 0.05f);
    } else {
      EXPECT_NEAR(p.x1 - p.x0, 80 * cv.scale, 0.05f) << "as laid out";
    }
    EXPECT_FLOAT_EQ(l.x0, p.x0) << "the label grows with its button";
    EXPECT_FLOAT_EQ(l.y1, p.y1);
    Rect m = cv.rectOf(*GameObject::Find("/Canvas/Moved"));
    EXPECT_NEAR(m.w, c.movedW, 0.01f);
    EXPECT_NEAR(m.x + m.w / 2 - cv.width / 2, c.movedX, 0.01f);
  }
}

TEST_F(PhoneScreenTest, TheDrivingControlsAreBigEnoughAndPressedWhereDrawn) {
  GameObject* panel = GameObject::Create("Controls");
  panel->AddComponent<MobileControlsPanel>();
  panel->SetActive(true);
  VehicleControls::setControlType(ControlType::TouchButtons);
  UiCanvas::setScreen(phone());
  UiCanvas cv = UiCanvas::forWindow(kPhoneW, kPhoneH);
  InputMap map;
  auto rects = drivingControlRects(cv);
  ASSERT_EQ(rects.size(), 4u);
  for (auto& [name, r] : rects) {
    UiCanvas::Box b = cv.toWindow(r);
    EXPECT_GE(std::min(b.x1 - b.x0, b.y1 - b.y0) / 3, 48 - 0.05f) << name;
    EXPECT_GE(b.x0, 141) << name << " clear of the notch";
    float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    EXPECT_TRUE(map.pointerOnControls(cx, cy, kPhoneW, kPhoneH)) << name;
  }
  auto gas = rects[0].second, brake = rects[1].second;
  EXPECT_LE(brake.x + brake.w, gas.x) << "the brake grew away from the accelerator";
  UiCanvas::setScreen({});
}

TEST_F(PhoneScreenTest, TheCheckersTouchRulesFindWhatAThumbGetsWrong) {
  // Two small buttons that only meet once grown to a thumb's size.
  load(R"({"name": "A", "rect": {"size": [80, 80], "position": [0, 0]}, "components": [{"type": "Image", "sprite": "button"}, {"type": "Button"}]},
          {"name": "B", "rect": {"size": [80, 80], "position": [100, 0]}, "components": [{"type": "Image", "sprite": "button"}, {"type": "Button"}]})");
  EXPECT_TRUE(checkLayoutNow(UiCanvas::forWindow(1920, 1080, 1, {})).empty());
  auto found = checkLayoutNow(UiCanvas::forWindow(kPhoneW, kPhoneH, 1, phone()));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0], "/Canvas/A overlaps /Canvas/B");
}

TEST_F(PhoneScreenTest, AButtonBesideAPedalIsReportedOnATouchScreen) {
  // Just above the accelerator (canvas x 1520..1720, up to y 330), 30 units (15 CSS px) off.
  load(R"({"name": "Tilt", "rect": {"anchor": [1, 0], "size": [120, 120], "position": [-400, 420]},
           "components": [{"type": "Image", "sprite": "button"}, {"type": "Button"}]})");
  GameObject* panel = GameObject::Create("Controls");
  panel->AddComponent<MobileControlsPanel>();
  panel->SetActive(true);
  VehicleControls::setControlType(ControlType::Gyro);
  ScreenProfile wide = phone(0);
  auto found = checkLayoutNow(UiCanvas::forWindow(1920 * 3 / 2, 1080 * 3 / 2, 1, wide));
  bool near = false;
  for (auto& f : found) near = near || f == "/Canvas/Tilt is closer than 16 CSS px to the accelerator";
  EXPECT_TRUE(near) << found.size() << " problems";
  EXPECT_TRUE(checkLayoutNow(UiCanvas::forWindow(1920, 1080, 1, {})).empty()) << "a mouse does not slip";
}

}  // namespace

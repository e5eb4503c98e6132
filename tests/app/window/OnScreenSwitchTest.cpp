// Widgets taken off the screen by their OnScreenSwitch: neither drawn nor pressed by a tap,
// while they stay active and a playtest's press still reaches them.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>

#include "app/screen/UiFonts.h"
#include "app/screen/WidgetPainter.h"
#include "platform/core/GameObject.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/ui/OnScreenSwitch.h"
#include "platform/ui/Widgets.h"
#include "support/HeadlessImGui.h"
#include "support/ProcessFixture.h"

namespace {

// Two buttons in one place, each taking itself off and the other on when pressed (the
// garage's View and Close view), and a folded panel holding a button.
const char* kScene = R"({"objects": [{"name": "Canvas",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "components": [{"type": "Canvas"}],
  "children": [
    {"name": "View", "rect": {"position": [0, 0], "size": [200, 100]},
     "components": [{"type": "Image", "sprite": "button"},
                    {"type": "Button", "onClick": [{"target": "/Canvas/View", "component": "OnScreenSwitch", "method": "Hide"},
                                                   {"target": "/Canvas/Close", "component": "OnScreenSwitch", "method": "Show"}]},
                    {"type": "OnScreenSwitch"}]},
    {"name": "Close", "rect": {"position": [0, 0], "size": [200, 100]},
     "components": [{"type": "Image", "sprite": "button"},
                    {"type": "Button", "onClick": [{"target": "/Canvas/Close", "component": "OnScreenSwitch", "method": "Hide"},
                                                   {"target": "/Canvas/View", "component": "OnScreenSwitch", "method": "Show"}]},
                    {"type": "OnScreenSwitch", "onScreen": false}]},
    {"name": "Folded", "rect": {"position": [-600, 0], "size": [300, 200]},
     "components": [{"type": "Image", "sprite": "panel_music"}, {"type": "OnScreenSwitch", "onScreen": false}],
     "children": [{"name": "Inner", "rect": {"position": [0, 0], "size": [100, 100]},
                   "components": [{"type": "Image", "sprite": "button"}, {"type": "Button"}]}]}
  ]}]})";

class OnScreenSwitchTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    SceneLoader::setBaseDir(TRUCK_SOURCE_DIR);
    Engine& e = Engine::get();
    e.setBuildScenes({{"ui", "ui"}});
    e.setSceneBuilder([](const std::string&, Scene& into) { return SceneLoader::loadText(kScene, "ui.json", into); });
    ASSERT_EQ(e.loadSceneNow(0), "");
  }
  // Draws a frame (as the window does before it takes a tap), then taps at (x, y).
  bool tap(float x, float y) {
    ImGui::NewFrame();
    painter.draw(*ImGui::GetBackgroundDrawList(), fonts, 1920, 1080);
    ImGui::EndFrame();
    return painter.press(x, y);
  }
  static bool onScreen(const char* path) { return !OnScreenSwitch::offScreen(*GameObject::Find(path)); }
  HeadlessImGui imgui;
  UiFonts fonts;
  WidgetPainter painter;
};

TEST_F(OnScreenSwitchTest, OfTwoButtonsInOnePlaceATapPressesTheOneOnTheScreen) {
  ASSERT_TRUE(onScreen("/Canvas/View"));
  ASSERT_FALSE(onScreen("/Canvas/Close"));
  EXPECT_TRUE(tap(960, 540));
  EXPECT_FALSE(onScreen("/Canvas/View")) << "View was pressed, though Close lies over it";
  EXPECT_TRUE(onScreen("/Canvas/Close"));
  EXPECT_TRUE(tap(960, 540));
  EXPECT_TRUE(onScreen("/Canvas/View")) << "then Close";
  EXPECT_FALSE(onScreen("/Canvas/Close"));
}

TEST_F(OnScreenSwitchTest, WhatIsOffTheScreenTakesNoTapYetStaysLiveForAPress) {
  EXPECT_FALSE(tap(960 - 600, 540)) << "the folded panel's button is not tapped";
  GameObject* inner = GameObject::Find("/Canvas/Folded/Inner");
  ASSERT_TRUE(inner->activeInHierarchy());
  EXPECT_TRUE(inner->GetComponent<Button>()->Click()) << "a playtest's press still reaches it";
  GameObject::Find("/Canvas/Folded")->GetComponent<OnScreenSwitch>()->Toggle();
  EXPECT_TRUE(tap(960 - 600, 540)) << "unfolded, it is tapped";
}

}  // namespace

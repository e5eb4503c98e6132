// The player's interface size and the dense screens: the canvas at a chosen size, where
// the painter and the pointer find widgets and the driving controls then, the font sizes
// baked for a canvas scale, the stored setting read back (a bad value gives the default
// and one log line), and ImGui put into drawable pixels on a window of a dense screen.
#include <gtest/gtest.h>
#include <imgui.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "app/screen/DesktopSettings.h"
#include "app/screen/ImGuiPointer.h"
#include "app/screen/InputMap.h"
#include "app/screen/UiCanvas.h"
#include "app/screen/UiFonts.h"
#include "app/screen/UiPictures.h"
#include "app/screen/WidgetPainter.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/vehicle/VehicleControls.h"
#include "support/HeadlessImGui.h"
#include "support/ProcessFixture.h"

namespace {

class InterfaceSizeTest : public ProcessFixture {
 protected:
  void TearDown() override {
    UiCanvas::setInterfaceSize(1);
    ProcessFixture::TearDown();
  }
  void load(const std::string& text) {
    static std::string scene;
    scene = text;
    SceneLoader::setBaseDir(TRUCK_SOURCE_DIR);
    Engine& e = Engine::get();
    e.setBuildScenes({{"ui", "ui"}});
    e.setSceneBuilder([](const std::string&, Scene& into) { return SceneLoader::loadText(scene, "ui.json", into); });
    ASSERT_EQ(e.loadSceneNow(0), "");
  }
};

// A button in the canvas's top-right corner, its right edge 50 units in, its top 25 down.
const char* kCornerButton = R"({"objects": [{"name": "Canvas",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}, "components": [{"type": "Canvas"}],
  "children": [{"name": "Corner", "rect": {"anchor": [1, 1], "position": [-150, -75], "size": [200, 100]},
                "components": [{"type": "Image", "sprite": "button"}, {"type": "Button"}]}]}]})";

TEST_F(InterfaceSizeTest, TheCanvasGrowsAsTheInterfaceShrinksAndCornersKeepTheirWidgets) {
  struct Case {
    int w, h;
    float size;
    float scale, width, height;  // expected
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {1920, 1080, 1, 1, 1920, 1080},
      {1920, 1080, 0.8f, 0.8f, 2400, 1350},
      {3840, 2160, 0.7f, 1.4f, 3840 / 1.4f, 2160 / 1.4f},
      {1440, 1080, 0.8f, 0.6f, 2400, 1800},  // 4:3: taller
      {2340, 1080, 0.9f, 0.9f, 2600, 1200},  // 19.5:9: wider
      {1920, 1080, 0, 1, 1920, 1080},        // not a size: as laid out
      {1920, 1080, nan, 1, 1920, 1080},
      {1920, 1080, 7, 1, 1920, 1080},
  };
  load(kCornerButton);
  GameObject* corner = GameObject::Find("/Canvas/Corner");
  ASSERT_NE(corner, nullptr);
  for (const Case& c : cases) {
    std::string name = std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.size);
    UiCanvas cv = UiCanvas::forWindow(c.w, c.h, c.size);
    EXPECT_NEAR(cv.scale, c.scale, 1e-4f) << name;
    EXPECT_NEAR(cv.width, c.width, 0.05f) << name;
    EXPECT_NEAR(cv.height, c.height, 0.05f) << name;
    UiCanvas::Box b = cv.toWindow(cv.rectOf(*corner));
    EXPECT_NEAR(b.x1, c.w - 50 * c.scale, 0.05f) << name;
    EXPECT_NEAR(b.y0, 25 * c.scale, 0.05f) << name;
    EXPECT_NEAR(b.x1 - b.x0, 200 * c.scale, 0.05f) << name;
  }
}

TEST_F(InterfaceSizeTest, APressFindsAWidgetWhereItIsDrawnAtTheChosenSize) {
  load(kCornerButton);
  HeadlessImGui imgui;
  UiFonts fonts;  // the button has no label: no font is drawn with
  WidgetPainter painter;
  UiCanvas::setInterfaceSize(0.7f);
  ImGui::NewFrame();
  painter.draw(*ImGui::GetBackgroundDrawList(), fonts, 1920, 1080);
  ImGui::EndFrame();
  // At 70% the button is 140x70 pixels, 35 in from the right edge and 17.5 down.
  EXPECT_TRUE(painter.press(1920 - 40, 25)) << "inside it as drawn";
  EXPECT_FALSE(painter.press(1920 - 200, 60)) << "where it would stand at 100%, outside it at 70%";
}

TEST_F(InterfaceSizeTest, TheDrivingControlsArePressedWhereTheCheckerSeesThem) {
  GameObject* panel = GameObject::Create("Controls");
  panel->AddComponent<MobileControlsPanel>();
  panel->SetActive(true);
  VehicleControls::setControlType(ControlType::TouchButtons);
  InputMap map;
  for (float size : {1.0f, 0.7f}) {
    UiCanvas::setInterfaceSize(1);  // the layout checker runs headless, naming the size it checks
    UiCanvas cv = UiCanvas::forWindow(1920, 1080, size);
    auto rects = drivingControlRects(cv);
    UiCanvas::setInterfaceSize(size);  // the window, where the player chose it
    ASSERT_EQ(rects.size(), 4u) << "gas, brake and the two arrows";
    for (auto& [name, r] : rects) {
      UiCanvas::Box b = cv.toWindow(r);
      float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
      EXPECT_TRUE(map.pointerOnControls(cx, cy, 1920, 1080)) << name << " at " << size;
      EXPECT_FALSE(map.pointerOnControls(b.x0 - 2, cy, 1920, 1080)) << name << " at " << size << ": left of it";
    }
  }
  // The accelerator's centre at 100% lies outside it at 70%, where it stands nearer the corner.
  UiCanvas::setInterfaceSize(0.7f);
  EXPECT_FALSE(map.pointerOnControls(1620, 1080 - 200, 1920, 1080));
}

TEST(UiFontSizes, NoTextIsEnlargedAndNoneShrunkByMoreThanTheLaddersStep) {
  for (float scale : {0.3f, 0.47f, 0.667f, 0.8f, 1.0f, 1.333f, 2.0f, 2.8f}) {
    std::vector<float> baked = ui_fonts::pixelSizes(ui_fonts::bakeScale(scale));
    ASSERT_TRUE(std::is_sorted(baked.begin(), baked.end()));
    for (float units = 14; units <= 120; units += 1) {  // every text size the screens use
      float drawn = units * scale;
      float from = baked[ui_fonts::pick(baked, drawn)];
      EXPECT_GE(from, drawn - 0.5f) << units << " units at canvas scale " << scale;
      EXPECT_LE(from, drawn * 1.85f + 1) << units << " units at canvas scale " << scale;
    }
  }
}

TEST(UiFontSizes, TheAtlasIsBakedAgainOnlyWhenTheScaleMovesAStep) {
  struct Case {
    float canvasScale, bakeScale;
  };
  const Case cases[] = {
      {1, 1}, {0.667f, 0.7f}, {1.333f, 1.35f}, {2, 2}, {0.81f, 0.85f},  // rounded up to a twentieth
      {0.05f, 0.25f}, {10, 3},                                           // within the atlas's bounds
      {std::numeric_limits<float>::quiet_NaN(), 1},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ui_fonts::bakeScale(c.canvasScale), c.bakeScale) << c.canvasScale;
  EXPECT_EQ(ui_fonts::pick({20, 36, 54}, 300), 2u) << "beyond the largest: the largest";
  EXPECT_EQ(ui_fonts::pick({20, 36, 54}, 36), 1u) << "exactly a baked size: that size";
}

TEST(UiPictureTextures, AreHalvedOnlyWhileShownAtHalfTheirSizeOrLess) {
  EXPECT_TRUE(uiTextureHalved(0.25f));
  EXPECT_TRUE(uiTextureHalved(0.5f));
  EXPECT_FALSE(uiTextureHalved(0.55f));
  EXPECT_FALSE(uiTextureHalved(1));

  // 3x2: an opaque red pixel beside a clear (black) one, a grey pair, and a lone column.
  UiPicture pic;
  pic.width = 3;
  pic.height = 2;
  pic.rgba = {255, 0, 0, 255,  0, 0, 0, 0,        10, 20, 30, 255,
              255, 0, 0, 255,  0, 0, 0, 0,        30, 40, 50, 255};
  int w = 0, h = 0;
  std::vector<unsigned char> half = halvedRgba(pic, w, h);
  ASSERT_EQ(w, 2);
  ASSERT_EQ(h, 1);
  const std::vector<unsigned char> expected = {
      255, 0, 0, 128,  // red at half coverage: not darkened by the clear pixels' black
      20, 30, 40, 255  // the odd column: the mean of its own two pixels
  };
  EXPECT_EQ(half, expected);
}

class InterfaceSizeStoreTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("truck-uisize-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    ASSERT_EQ(Store::open(dir_.string()), "");
  }
  void TearDown() override {
    Store::close();
    std::filesystem::remove_all(dir_);
    ProcessFixture::TearDown();
  }
  int warningsAbout(const std::string& what) const {
    int n = 0;
    for (auto& e : Log::get().entries())
      if (e.level == LogLevel::Warning && e.text.find(what) != std::string::npos) ++n;
    return n;
  }
  std::filesystem::path dir_;
};

TEST_F(InterfaceSizeStoreTest, AnOfferedSizeIsKeptAndAnyOtherReadsAs100WithOneLogLine) {
  EXPECT_EQ(DesktopSettings::interfaceSize(), 100) << "nothing stored";
  DesktopSettings::setInterfaceSize(80);
  EXPECT_EQ(PlayerPrefs::GetInt("Desktop.Scale"), 80);
  EXPECT_EQ(DesktopSettings::interfaceSize(), 80);
  DesktopSettings::setInterfaceSize(85);  // not offered: refused
  EXPECT_EQ(PlayerPrefs::GetInt("Desktop.Scale"), 80);
  EXPECT_EQ(warningsAbout("Desktop.Scale"), 0);

  struct Bad {
    const char* name;
    void (*store)();
  };
  const Bad cases[] = {
      {"a size not offered", [] { PlayerPrefs::SetInt("Desktop.Scale", 55); }},
      {"zero", [] { PlayerPrefs::SetInt("Desktop.Scale", 0); }},
      {"far out", [] { PlayerPrefs::SetInt("Desktop.Scale", 1 << 30); }},
      {"a fraction instead of a percentage", [] { PlayerPrefs::SetFloat("Desktop.Scale", 0.8f); }},
  };
  for (const Bad& c : cases) {
    Log::get().clear();
    c.store();
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(DesktopSettings::interfaceSize(), 100) << c.name;
    EXPECT_EQ(warningsAbout("Desktop.Scale"), 1) << c.name << ": one line however often it is read";
  }
}

TEST(ImGuiPointer, PutsAFrameOfADenseScreenIntoDrawablePixels) {
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  auto backendFrame = [&io] {  // as the SDL backend leaves a 960x540 window drawn at 1920x1080
    io.DisplaySize = {960, 540};
    io.DisplayFramebufferScale = {2, 2};
    io.MousePos = {100, 50};
  };
  ImGuiPointer pointer;
  backendFrame();
  pointer.intoDrawablePixels(io, 1920, 1080);
  EXPECT_EQ(io.DisplaySize.x, 1920);
  EXPECT_EQ(io.DisplaySize.y, 1080);
  EXPECT_EQ(io.DisplayFramebufferScale.x, 1);
  EXPECT_EQ(io.MousePos.x, 200) << "no event yet: the backend's pointer, in drawable pixels";
  EXPECT_EQ(io.MousePos.y, 100);

  pointer.moved(1500, 700);  // an event's position, already in drawable pixels
  backendFrame();
  pointer.intoDrawablePixels(io, 1920, 1080);
  EXPECT_EQ(io.MousePos.x, 1500);
  EXPECT_EQ(io.MousePos.y, 700);
  ImGui::DestroyContext();
}

}  // namespace

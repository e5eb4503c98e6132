// Every steering source of the window reaches the truck with the same sign (right is
// positive), digital steering eases in and out, and walking goes to the view's right.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

#include "app/screen/InputMap.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/vehicle/VehicleControls.h"
#include "platform/vehicle/WalkingController.h"
#include "support/ProcessFixture.h"

namespace {

// A 1920x1080 window: pointer pixels are the canvas units of the controls' layout
// (origin top left here, bottom left on the canvas).
constexpr int kW = 1920, kH = 1080;
constexpr float kFrame = 1.0f / 60;

class InputMapTest : public ProcessFixture {
 public:
  InputMap map;
  void SetUp() override {
    ProcessFixture::SetUp();
    GameObject* panel = GameObject::Create("Controls");
    panel->AddComponent<MobileControlsPanel>();
    panel->SetActive(true);
  }
  void key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    map.handle(e);
  }
  void stick(int16_t x) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = x;
    map.handle(e);
  }
  // Runs frames for `seconds`; returns the steering input after them.
  float frames(float seconds, float cameraYaw = 0) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame) map.apply(kW, kH, cameraYaw, kFrame);
    return VehicleControls::input().steer;
  }
};

struct Source {
  std::string name;
  ControlType type;
  std::function<void(InputMapTest&)> press;
  float expected;  // steering after a second held
};

TEST_F(InputMapTest, EverySourceSteersRightWithAPositiveInput) {
  const Source sources[] = {
      {"key D", ControlType::TouchButtons, [](auto& t) { t.key(SDL_SCANCODE_D, true); }, 1.0f},
      {"key A", ControlType::TouchButtons, [](auto& t) { t.key(SDL_SCANCODE_A, true); }, -1.0f},
      {"gamepad stick right", ControlType::TouchButtons, [](auto& t) { t.stick(32767); }, 1.0f},
      {"gamepad stick left", ControlType::TouchButtons, [](auto& t) { t.stick(-32767); }, -1.0f},
      // The arrows sit bottom left, above the 300x250 rectangle ad's corner (375 canvas units
      // high): "<" at canvas x 40..230, ">" at 260..450, y 380..570.
      {"on-screen >", ControlType::TouchButtons, [](auto& t) { t.map.pointer(true, 355, kH - 475); }, 1.0f},
      {"on-screen <", ControlType::TouchButtons, [](auto& t) { t.map.pointer(true, 135, kH - 475); }, -1.0f},
      // The wheel: centre (230, 540) on the canvas, radius 160; dragged a wheel radius across.
      {"wheel dragged right", ControlType::SteeringWheel, [](auto& t) { t.map.pointer(true, 230 + 160, kH - 540); },
       1.0f},
      {"wheel dragged left", ControlType::SteeringWheel, [](auto& t) { t.map.pointer(true, 230 - 160, kH - 540); },
       -1.0f},
      {"tilted right", ControlType::Gyro, [](auto& t) { t.map.tilt(1.0f); }, 1.0f},
      {"tilted left", ControlType::Gyro, [](auto& t) { t.map.tilt(-1.0f); }, -1.0f},
  };
  for (const Source& s : sources) {
    SCOPED_TRACE(s.name);
    SetUp();
    map = InputMap();
    VehicleControls::setControlType(s.type);
    s.press(*this);
    EXPECT_NEAR(frames(1.0f), s.expected, 1e-4f);
  }
}

// On a phone one thumb holds the gas while the other steers: each touch counts, and
// lifting one leaves the other held.
TEST_F(InputMapTest, TwoTouchesHoldGasAndSteeringAtOnce) {
  VehicleControls::setControlType(ControlType::TouchButtons);
  map.pointer(1, true, 1620, kH - 200);  // gas: canvas x 1520..1720, y 70..330
  map.pointer(2, true, 355, kH - 475);   // ">"
  EXPECT_NEAR(frames(1.0f), 1.0f, 1e-4f);
  EXPECT_EQ(VehicleControls::input().throttle, 1.0f);
  map.pointer(2, true, 135, kH - 475);  // the steering thumb slides over to "<"
  EXPECT_NEAR(frames(1.0f), -1.0f, 1e-4f);
  EXPECT_EQ(VehicleControls::input().throttle, 1.0f);
  map.pointer(1, false, 0, 0);
  EXPECT_NEAR(frames(1.0f), -1.0f, 1e-4f) << "lifting the gas thumb let go of the steering";
  EXPECT_EQ(VehicleControls::input().throttle, 0.0f);
  map.pointer(2, false, 0, 0);
  EXPECT_EQ(frames(1.0f), 0.0f);
}

// A pause or result screen over the level takes the screen: a press where the pedals stand
// is the screen's, and a thumb left on the gas no longer drives.
TEST_F(InputMapTest, ControlsStepAsideWhileAScreenCoversTheLevel) {
  VehicleControls::setControlType(ControlType::TouchButtons);
  const float gasX = 1620, gasY = kH - 200;
  ASSERT_TRUE(map.pointerOnControls(gasX, gasY, kW, kH));
  map.pointer(1, true, gasX, gasY);
  frames(0.1f);
  EXPECT_EQ(VehicleControls::input().throttle, 1.0f);
  map.setCovered(true);
  EXPECT_FALSE(map.pointerOnControls(gasX, gasY, kW, kH));
  frames(0.1f);
  EXPECT_EQ(VehicleControls::input().throttle, 0.0f);
  map.setCovered(false);
  frames(0.1f);
  EXPECT_EQ(VehicleControls::input().throttle, 0.0f) << "the thumb held before the screen came up was let go";
  EXPECT_TRUE(map.pointerOnControls(gasX, gasY, kW, kH));
}

// The on-screen wheel shows the steering: turned clockwise on screen for a right turn.
TEST_F(InputMapTest, TheOnScreenWheelTurnsWithTheSteering) {
  GameObject* wheel = GameObject::Create("Wheel");
  GameObject* panel = GameObject::Create("Panel");
  auto* controls = panel->AddComponent<MobileControlsPanel>();
  controls->steeringWheel = Ref<GameObject>(wheel);
  VehicleControls::setControlType(ControlType::SteeringWheel);
  for (float steer : {0.5f, -1.0f, 0.0f}) {
    VehicleControls::setInput(0, steer, 0);
    controls->Update();
    float z = wheel->transform().localEulerAngles().z;
    if (z > 180) z -= 360;
    EXPECT_NEAR(z, -120 * steer, 0.01f) << "steer " << steer;
  }
}

TEST_F(InputMapTest, AnalogueSourcesApplyAtOnceWithASmallDeadZone) {
  stick(32767 / 2);
  float half = frames(kFrame);
  EXPECT_GT(half, 0.4f) << "no ease on the stick";
  EXPECT_LT(half, 0.5f) << "rescaled past its dead zone";
  stick(32767 / 20);  // 5 %: inside the dead zone
  EXPECT_EQ(frames(kFrame), 0.0f);
  VehicleControls::setControlType(ControlType::Gyro);
  map.tilt(0.03f);
  EXPECT_EQ(frames(kFrame), 0.0f) << "a phone held nearly level drives straight";
}

TEST_F(InputMapTest, DigitalSteeringEasesToFullLockAndBack) {
  key(SDL_SCANCODE_D, true);
  float first = frames(kFrame);
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 0.1f) << "no jump to full lock";
  EXPECT_LT(frames(0.2f), 1.0f);
  EXPECT_FLOAT_EQ(frames(0.15f), 1.0f) << "full lock after about 0.3 s";
  key(SDL_SCANCODE_D, false);
  EXPECT_GT(frames(0.1f), 0.0f);
  EXPECT_FLOAT_EQ(frames(0.12f), 0.0f) << "centred after about 0.2 s";
  // From full right to full left: back through the centre at the quicker rate.
  key(SDL_SCANCODE_D, true);
  frames(0.5f);
  key(SDL_SCANCODE_D, false);
  key(SDL_SCANCODE_A, true);
  EXPECT_NEAR(frames(0.2f), 0.0f, 0.06f);
  EXPECT_FLOAT_EQ(frames(0.35f), -1.0f);
}

TEST_F(InputMapTest, WalkingGoesToTheViewsRight) {
  struct Case {
    float cameraYaw;
    Vector2 right;  // world (x, z) of the view's right
  };
  for (Case c : {Case{0, {1, 0}}, Case{90, {0, -1}}, Case{180, {-1, 0}}, Case{270, {0, 1}}}) {
    SCOPED_TRACE(c.cameraYaw);
    key(SDL_SCANCODE_D, true);
    frames(kFrame, c.cameraYaw);
    Vector2 walk = WalkingController::input();
    EXPECT_NEAR(walk.x, c.right.x, 1e-4f);
    EXPECT_NEAR(walk.y, c.right.y, 1e-4f);
    key(SDL_SCANCODE_D, false);
  }
}

}  // namespace

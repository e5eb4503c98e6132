// The driving hint names the controls of the device in use and, on a touch screen, of the
// on-screen control set.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/vehicle/ControlsHint.h"

namespace {

// The hint picks a text by device first and, on a touch screen alone, by control type, so the
// keyboard gives the same text under two control types. The second test drives the process-wide
// input state, which it resets before and after so that no device carries over between tests.
TEST(ControlsHint, NamesTheControlsOfTheDeviceInUse) {
  ControlsHint hint;
  struct Case {
    InputDevice device;
    ControlType type;
    const std::string& want;
  } cases[] = {
      {InputDevice::Keyboard, ControlType::TouchButtons, hint.keyboard},
      {InputDevice::Keyboard, ControlType::SteeringWheel, hint.keyboard},
      {InputDevice::Gamepad, ControlType::Gyro, hint.gamepad},
      {InputDevice::Touch, ControlType::TouchButtons, hint.touchButtons},
      {InputDevice::Touch, ControlType::SteeringWheel, hint.steeringWheel},
      {InputDevice::Touch, ControlType::Gyro, hint.gyro},
  };
  for (const Case& c : cases)
    EXPECT_EQ(hint.textFor(c.device, c.type), c.want) << static_cast<int>(c.device) << " " << static_cast<int>(c.type);
  // The table compares the hint only with its own fields, so these look in the texts themselves
  // for a word naming a real control.
  EXPECT_NE(hint.keyboard.find("W"), std::string::npos);
  EXPECT_NE(hint.gamepad.find("trigger"), std::string::npos);
  EXPECT_NE(hint.touchButtons.find("pedal"), std::string::npos);
}

TEST(ControlsHint, AKeyPressMakesTheKeyboardTheDeviceInUse) {
  Input::reset();
  // Starting on the gamepad makes the key press a real change of device.
  Input::useDevice(InputDevice::Gamepad);
  EXPECT_EQ(Input::deviceInUse(), InputDevice::Gamepad);
  Input::keyDown(KeyCode::W);
  EXPECT_EQ(Input::deviceInUse(), InputDevice::Keyboard);
  Input::reset();
}

}  // namespace

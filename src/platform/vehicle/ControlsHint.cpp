/*
 * Picks the hint's wording by input device first and control type second, and writes it to the
 * object's Text on enabling and at every update.
 */
#include "platform/vehicle/ControlsHint.h"

#include "platform/core/Registry.h"
#include "platform/ui/Widgets.h"

const std::string& ControlsHint::textFor(InputDevice device, ControlType type) const {
  switch (device) {
    case InputDevice::Keyboard: return keyboard;
    case InputDevice::Gamepad: return gamepad;
    case InputDevice::Touch: break;
  }
  // Touch alone falls through to here; keyboard and gamepad have returned, whatever the control
  // type.
  switch (type) {
    case ControlType::SteeringWheel: return steeringWheel;
    case ControlType::Gyro: return gyro;
    case ControlType::TouchButtons: break;
  }
  return touchButtons;
}

void ControlsHint::apply() {
  // The text is assigned only when it differs; an object without a Text is left alone.
  if (auto* t = gameObject().GetComponent<Text>())
    if (const std::string& want = textFor(Input::deviceInUse(), VehicleControls::controlType()); t->text != want)
      t->text = want;
}

void ControlsHint::Register(TypeBuilder<ControlsHint>& t) {
  t.field("keyboard", &ControlsHint::keyboard);
  t.field("touchButtons", &ControlsHint::touchButtons);
  t.field("steeringWheel", &ControlsHint::steeringWheel);
  t.field("gyro", &ControlsHint::gyro);
  t.field("gamepad", &ControlsHint::gamepad);
}
static const TypeRegistration<ControlsHint> reg("ControlsHint");

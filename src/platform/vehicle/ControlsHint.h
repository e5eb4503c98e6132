#pragma once
// A hint that names the driving controls of the device the player uses: the keys on a
// keyboard, the on-screen control set of the current control type on a touch screen, the
// triggers and stick on a gamepad. It rewrites the Text of its own object when the device
// or the control type changes.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/vehicle/VehicleControls.h"

class ControlsHint : public Behaviour {
 public:
  static void Register(TypeBuilder<ControlsHint>& t);
  const char* typeName() const override { return "ControlsHint"; }

  std::string keyboard = "Hold W to drive, steer with A and D. Space brakes.";
  std::string touchButtons = "Hold the pedal on the right to drive, steer with the arrows.";
  std::string steeringWheel = "Hold the pedal on the right to drive, turn the wheel to steer.";
  std::string gyro = "Hold the pedal on the right to drive, tilt to steer.";
  std::string gamepad = "Hold the right trigger to drive, steer with the left stick.";

  // The text for that device and control type.
  const std::string& textFor(InputDevice device, ControlType type) const;
  void OnEnable() override { apply(); }
  void Update() override { apply(); }

 private:
  void apply();
};

#pragma once
// The truck's automatic gearbox and engine speed: six forward gears and reverse. The
// engine turns with the driven wheels through the gear (never below idle; a slipping
// clutch lets it rise with the throttle from a standstill), shifts up near the top of
// its range and down near the bottom, and pulls with less force while a shift is under way.
#include <array>

struct Gearbox {
  static constexpr int kForwardGears = 6;
  static constexpr std::array<float, kForwardGears> kRatios{6.2f, 3.9f, 2.6f, 1.8f, 1.3f, 1.0f};
  static constexpr float kReverseRatio = 5.8f, kFinalDrive = 4.1f;
  static constexpr float kIdleRpm = 700, kMaxRpm = 2600, kShiftUpRpm = 2200, kShiftDownRpm = 1050;
  static constexpr float kShiftSeconds = 0.2f, kShiftDrive = 0.5f;

  int gear = 0;        // -1 reverse, 0 neutral, 1..kForwardGears
  float rpm = kIdleRpm;

  // One step: forward speed of the truck (m/s, negative backing up), throttle -1..1 as
  // the truck applies it (negative reverses), wheel radius in metres.
  void update(float speed, float throttle, float wheelRadius, float dt);
  // Share of the engine's force that reaches the wheels now (less while shifting).
  float driveShare() const { return shifting_ > 0 ? kShiftDrive : 1.0f; }
  // Engine speed the wheels give in a gear at that speed.
  static float wheelRpm(float speed, int gear, float wheelRadius);

 private:
  float shifting_ = 0;
  void shiftTo(int g);
};

#include "platform/vehicle/Gearbox.h"

#include <algorithm>
#include <cmath>

float Gearbox::wheelRpm(float speed, int g, float wheelRadius) {
  if (g == 0) return 0;
  float ratio = g < 0 ? kReverseRatio : kRatios[static_cast<size_t>(std::min(g, kForwardGears) - 1)];
  float wheelTurnsPerMinute = std::fabs(speed) / (2 * 3.14159265f * std::max(wheelRadius, 0.05f)) * 60;
  return wheelTurnsPerMinute * ratio * kFinalDrive;
}

void Gearbox::shiftTo(int g) {
  if (g == gear) return;
  // Into or out of neutral and reverse engage at once; between forward gears the drive eases.
  if (gear > 0 && g > 0) shifting_ = kShiftSeconds;
  gear = g;
}

void Gearbox::update(float speed, float throttle, float wheelRadius, float dt) {
  shifting_ = std::max(0.0f, shifting_ - dt);
  bool stopped = std::fabs(speed) < 0.3f;
  if (throttle < 0 && speed < 0.5f) {
    shiftTo(-1);
  } else if (speed < -0.5f) {
    shiftTo(-1);  // rolling backwards stays in reverse until it stops
  } else if (throttle > 0 || !stopped) {
    if (gear <= 0) shiftTo(1);
    if (shifting_ <= 0) {
      float r = wheelRpm(speed, gear, wheelRadius);
      if (r > kShiftUpRpm && gear < kForwardGears) shiftTo(gear + 1);
      else if (r < kShiftDownRpm && gear > 1) shiftTo(gear - 1);
    }
  } else {
    shiftTo(0);
  }
  // The engine: at least idle; with the clutch slipping at low speed the throttle lifts it.
  float driven = wheelRpm(speed, gear, wheelRadius);
  float clutch = kIdleRpm + std::fabs(throttle) * (gear == 0 ? kMaxRpm - kIdleRpm : 900.0f);
  float want = std::clamp(std::max(driven, gear == 1 || gear <= 0 ? clutch : kIdleRpm), kIdleRpm, kMaxRpm);
  // The engine has inertia: it follows in about a tenth of a second.
  rpm += (want - rpm) * std::min(1.0f, dt * 10);
}

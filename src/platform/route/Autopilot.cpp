#include "platform/route/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/route/Route.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/VehicleControls.h"

namespace {
constexpr float kWheelbase = 4.6f;       // m, front to rear axle of the trucks
constexpr float kLateralAccel = 2.2f;    // m/s2 a careful driver allows in a bend
constexpr float kBrakingAccel = 2.0f;    // m/s2 planned deceleration before a bend or the end

struct State {
  bool engaged = false;
  float cruiseKmh = 0;
  Route::Tracker tracker;
  std::weak_ptr<PhysicsWorld> world;
  Hook hook;  // steering in the world's steps
};
State& state() {
  static State s;
  return s;
}
const bool resetRegistered = (ProcessState::add([] { state() = State{}; }), true);

float wrapDegrees(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  return (a < 0 ? a + 360.0f : a) - 180.0f;
}

// The slowest speed (m/s) a bend between `from` and `from + range` allows, taking the
// distance to reach it into account.
float bendLimit(const Route& r, float from, float range, float cruise) {
  float limit = cruise;
  const float step = 4.0f;
  for (float d = 0; d <= range; d += step) {
    float turn = std::fabs(wrapDegrees(r.headingAt(from + d + step) - r.headingAt(from + d))) * Mathf::Deg2Rad;
    float curvature = turn / step;
    if (curvature < 1e-4f) continue;
    float bend = std::sqrt(kLateralAccel / curvature);
    limit = std::min(limit, std::sqrt(bend * bend + 2 * kBrakingAccel * d));
  }
  return limit;
}

void onStep(float) {
  State& s = state();
  TruckController* truck = VehicleControls::activeTruck();
  Route* route = Route::live();
  if (!s.engaged || !truck || !route) return;
  float along = s.tracker.update(*route, truck->transform().position()).along;
  Autopilot::Command c = Autopilot::decide(*route, *truck, s.cruiseKmh, along);
  VehicleControls::setInput(c.throttle, c.steer, c.brake);
}
}  // namespace

Autopilot::Command Autopilot::decide(const Route& route, const TruckController& truck, float cruiseKmh,
                                     float along) {
  const Transform& t = truck.transform();
  Vector3 pos = t.position();
  float total = route.length();
  float speed = std::fabs(truck.speedKmh()) / 3.6f;
  float remaining = total - along;

  // Steering: pure pursuit of a point ahead, farther ahead at speed.
  float lookAhead = std::clamp(6.0f + 0.8f * speed, 6.0f, 30.0f);
  Vector3 aim = route.pointAt(along + lookAhead) - pos;
  Vector3 fwd = t.forward();
  float alpha = wrapDegrees((std::atan2(aim.x, aim.z) - std::atan2(fwd.x, fwd.z)) * Mathf::Rad2Deg) * Mathf::Deg2Rad;
  float wheelDeg = std::atan2(2.0f * kWheelbase * std::sin(alpha), std::max(lookAhead, 1.0f)) * Mathf::Rad2Deg;
  float lock = truck.steerLock();  // what full input turns the wheels to at this speed
  Command c;
  c.steer = std::clamp(wheelDeg / std::max(lock, 1.0f), -1.0f, 1.0f);

  // Speed: the cruise speed, less for the bends ahead, down to a stop at the end.
  float target = bendLimit(route, along, 60.0f, cruiseKmh / 3.6f);
  target = std::min(target, std::sqrt(2 * kBrakingAccel * std::max(0.0f, remaining - 2.0f)));
  if (remaining < 2.0f) target = 0;
  float error = target - speed;
  if (target <= 0.1f) {
    c.brake = 1;
  } else if (error >= 0) {
    c.throttle = std::clamp(0.3f + error * 0.5f, 0.0f, 1.0f);
  } else if (error < -1.0f) {
    c.brake = std::clamp(-error * 0.15f, 0.0f, 1.0f);
  }
  return c;
}

void Autopilot::engage(float cruiseKmh) {
  State& s = state();
  s.cruiseKmh = cruiseKmh;
  s.engaged = true;
  s.tracker = {};
  auto world = PhysicsWorld::get();
  if (s.hook && s.world.lock() == world) return;
  s.hook = world->addStepHook(onStep);
  s.world = world;
}

void Autopilot::disengage() {
  State& s = state();
  s = State{};  // the step hook goes with the old state
  VehicleControls::setInput(0, 0, 0);
}

bool Autopilot::engaged() { return state().engaged; }

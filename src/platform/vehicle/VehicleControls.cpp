/*
 * Holds the driving state shared by the whole process and the panel that shows the matching
 * on-screen controls. Input is written through the setters and stays until the next write, while
 * trucks report themselves through truckLive so that activeTruck can choose among them. The panel
 * compares the control type with the one it last showed on every update, so a change made anywhere
 * reaches the screen without a notification.
 */
#include "platform/vehicle/VehicleControls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Registry.h"
#include "platform/vehicle/TruckController.h"

namespace {
struct DrivingState {
  ControlType type = ControlType::TouchButtons;
  DriveInput input;
  std::vector<Ref<TruckController>> trucks;  // live trucks, most recent last
};
DrivingState& state() {
  static DrivingState s;
  return s;
}
// Puts the type, the input and the truck list back to their defaults when the process state is
// reset.
const bool resetRegistered = (ProcessState::add([] { state() = DrivingState{}; }), true);
}  // namespace

ControlType VehicleControls::controlType() { return state().type; }
void VehicleControls::setControlType(ControlType type) { state().type = type; }

const char* VehicleControls::controlTypeName(ControlType type) {
  switch (type) {
    case ControlType::TouchButtons: return "TouchButtons";
    case ControlType::SteeringWheel: return "SteeringWheel";
    case ControlType::Gyro: return "Gyro";
  }
  return "?";
}

const DriveInput& VehicleControls::input() { return state().input; }

void VehicleControls::setInput(float throttle, float steer, float brake) {
  // One bad value refuses the whole call, so the previous throttle, steer and brake all stay in
  // force.
  if (!std::isfinite(throttle) || !std::isfinite(steer) || !std::isfinite(brake)) {
    Debug::LogError("Refused a non-finite drive input");
    return;
  }
  DriveInput& in = state().input;
  in.throttle = Mathf::Clamp(throttle, -1.0f, 1.0f);
  in.steer = Mathf::Clamp(steer, -1.0f, 1.0f);
  in.brake = Mathf::Clamp01(brake);
}

void VehicleControls::setHandbrake(bool on) { state().input.handbrake = on; }

// Splits the step in two when the steering has to come back first. From 1 towards -1 with dt 0.25,
// the way to the centre uses 0.2 s, and the remaining 0.05 s moves it out to about -0.17.
float VehicleControls::easeDigitalSteer(float current, float target, float dt) {
  // Written as a negation so that a NaN dt is turned away too.
  if (!(dt > 0)) return current;
  // Back towards the centre first (also on the way across it), then out at the slower rate.
  bool sameSide = current * target > 0;
  if (current != 0 && !(sameSide && std::fabs(target) >= std::fabs(current))) {
    float goal = sameSide ? target : 0.0f;
    // Seconds needed to reach the goal at the return rate; if the step is shorter, it ends on the
    // way there.
    float need = std::fabs(current - goal) * kSteerOutSeconds;
    if (need >= dt) return Mathf::MoveTowards(current, goal, dt / kSteerOutSeconds);
    dt -= need;
    current = goal;
  }
  return Mathf::MoveTowards(current, target, dt / kSteerInSeconds);
}

float VehicleControls::deadZone(float value, float zone) {
  float m = std::fabs(value);
  if (!std::isfinite(value) || m <= zone) return 0;
  // Measured from the edge of the zone, so the output starts at 0 without a jump: with zone 0.2,
  // an input of 0.6 gives 0.5.
  return std::copysign(std::min(1.0f, (m - zone) / (1 - zone)), value);
}

TruckController* VehicleControls::activeTruck() {
  auto& list = state().trucks;
  // Searched from the back, since the newest truck is last.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (TruckController* t = it->get(); t && t->gameObject().activeInHierarchy()) return t;
  return nullptr;
}

void VehicleControls::truckLive(TruckController& truck, bool live) {
  auto& list = state().trucks;
  // Taking the truck out before adding it again avoids duplicates and moves a returning truck to
  // the end, where activeTruck looks first.
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& r) { return !r || r.get() == &truck; }), list.end());
  if (live) list.emplace_back(&truck);
}

// ---------------------------------------------------------------- on-screen controls

void MobileControlsPanel::OnEnable() {
  // No control type has the value -1, so apply() sets all three objects again after each enabling.
  shown_ = -1;
  apply();
}

void MobileControlsPanel::Update() {
  apply();
  // The on-screen wheel turns with the steering, clockwise for right, up to 120 degrees.
  if (GameObject* w = steeringWheel.get(); w && w->activeSelf()) {
    float turn = -120 * VehicleControls::input().steer;
    // The angle is written only when it differs from the last one, which the assignment inside the
    // call remembers.
    if (turn != wheelTurn_) w->transform().setLocalEulerAngles({0, 0, wheelTurn_ = turn});
  }
}

void MobileControlsPanel::RecoverTruck() {
  if (TruckController* t = VehicleControls::activeTruck()) t->Recover();
}

void MobileControlsPanel::apply() {
  int type = static_cast<int>(VehicleControls::controlType());
  if (type == shown_) return;
  shown_ = type;
  // The order must match the ControlType enumerators, because the loop compares the index with the
  // enum value.
  const Ref<GameObject>* sets[3] = {&touchButtons, &steeringWheel, &gyro};
  for (int i = 0; i < 3; ++i)
    if (GameObject* g = sets[i]->get()) g->SetActive(i == type);
}

static const EnumRegistration<ControlType> regControlType({{"TouchButtons", ControlType::TouchButtons},
                                                           {"SteeringWheel", ControlType::SteeringWheel},
                                                           {"Gyro", ControlType::Gyro}});
void MobileControlsPanel::Register(TypeBuilder<MobileControlsPanel>& t) {
  t.field("touchButtons", &MobileControlsPanel::touchButtons);
  t.field("steeringWheel", &MobileControlsPanel::steeringWheel);
  t.field("gyro", &MobileControlsPanel::gyro);
  t.method("RecoverTruck", &MobileControlsPanel::RecoverTruck);
}
static const TypeRegistration<MobileControlsPanel> regPanel("MobileControlsPanel");

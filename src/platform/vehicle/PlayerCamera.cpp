#include "platform/vehicle/PlayerCamera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Registry.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/VehicleControls.h"

namespace {
std::vector<Ref<PlayerCamera>>& liveCameras() {
  static std::vector<Ref<PlayerCamera>> c;
  return c;
}
const bool resetRegistered = (ProcessState::add([] { liveCameras().clear(); }), true);
}  // namespace

PlayerCamera* PlayerCamera::active() {
  auto& list = liveCameras();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (PlayerCamera* c = it->get(); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

void PlayerCamera::setMode(CameraMode m) {
  if (m == mode) return;
  mode = m;
  snap();
}

void PlayerCamera::SwitchMode() {
  setMode(mode == CameraMode::ThirdPerson ? CameraMode::FirstPerson : CameraMode::ThirdPerson);
}

void PlayerCamera::OnEnable() {
  auto& list = liveCameras();
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& r) { return !r || r.get() == this; }), list.end());
  list.emplace_back(this);
  snap();
}

void PlayerCamera::OnDisable() {
  auto& list = liveCameras();
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& r) { return !r || r.get() == this; }), list.end());
}

Transform* PlayerCamera::followed() const {
  if (Transform* t = target.get()) return t;
  TruckController* truck = VehicleControls::activeTruck();
  return truck ? &truck->transform() : nullptr;
}

void PlayerCamera::Update() {
  // Smoothing on scaled time: a paused game holds the camera where it is.
  float blend = 1.0f - std::exp(-std::max(followSharpness, 0.0f) * Time::deltaTime());
  place(blend);
}

void PlayerCamera::snap() { place(1.0f); }

void PlayerCamera::place(float blend) {
  Transform* t = followed();
  if (!t || t == &transform()) return;
  Transform& self = transform();
  if (mode == CameraMode::FirstPerson) {
    self.setPosition(t->TransformPoint(cabOffset));
    self.setRotation(t->rotation());
    return;
  }
  // Behind the target along its heading on the ground plane, looking at it.
  Vector3 fwd = t->forward();
  fwd.y = 0;
  fwd = fwd.sqrMagnitude() > 1e-6f ? fwd.normalized() : Vector3::forward();
  Vector3 want = t->position() - fwd * distance + Vector3::up() * height;
  Vector3 pos = Vector3::Lerp(self.position(), want, blend);
  self.setPosition(pos);
  Vector3 look = t->position() + Vector3::up() * lookHeight - pos;
  if (look.sqrMagnitude() > 1e-6f) self.setRotation(Quaternion::LookRotation(look));
}

static const EnumRegistration<CameraMode> regMode({{"ThirdPerson", CameraMode::ThirdPerson},
                                                   {"FirstPerson", CameraMode::FirstPerson}});
void PlayerCamera::Register(TypeBuilder<PlayerCamera>& t) {
  t.field("mode", &PlayerCamera::mode);
  t.field("target", &PlayerCamera::target);
  t.field("distance", &PlayerCamera::distance);
  t.field("height", &PlayerCamera::height);
  t.field("lookHeight", &PlayerCamera::lookHeight);
  t.field("cabOffset", &PlayerCamera::cabOffset);
  t.field("followSharpness", &PlayerCamera::followSharpness);
  t.method("SwitchMode", &PlayerCamera::SwitchMode);
  t.method("SetThirdPerson", &PlayerCamera::SetThirdPerson);
  t.method("SetFirstPerson", &PlayerCamera::SetFirstPerson);
}
static const TypeRegistration<PlayerCamera> regCamera("PlayerCamera");

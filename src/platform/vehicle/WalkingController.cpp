/*
 * Drives walkers' Rigidbody velocity from one shared input, inside the physics world's step hooks.
 * Going live moves a walker to the end of a process-wide list and hooks it in; ceasing to be live
 * undoes both. Every hooked walker runs its own step, but only the one active() picks gets the
 * input. The others are driven with zero, so they stop instead of coasting.
 */
#include "platform/vehicle/WalkingController.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/Registry.h"

namespace {
struct WalkState {
  Vector2 input;
  std::vector<Ref<WalkingController>> walkers;  // live walkers, most recent last
};
WalkState& state() {
  static WalkState s;
  return s;
}
// The comma expression makes the registration a side effect of static initialisation; the bool
// itself carries nothing.
const bool resetRegistered = (ProcessState::add([] { state() = WalkState{}; }), true);

// Empty references go too, so the list is pruned whenever a walker changes state.
void forget(WalkingController* w) {
  auto& list = state().walkers;
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& r) { return !r || r.get() == w; }), list.end());
}
}  // namespace

void WalkingController::setInput(Vector2 in) {
  if (!std::isfinite(in.x) || !std::isfinite(in.y)) {
    Debug::LogError("Refused a non-finite walking input");
    return;
  }
  state().input = {Mathf::Clamp(in.x, -1.0f, 1.0f), Mathf::Clamp(in.y, -1.0f, 1.0f)};
}

Vector2 WalkingController::input() { return state().input; }

WalkingController* WalkingController::active() {
  auto& list = state().walkers;
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (WalkingController* w = it->get(); w && w->gameObject().activeInHierarchy()) return w;
  return nullptr;
}

void WalkingController::onWorldActiveChanged(bool live) {
  // Removing first keeps one entry per walker.
  forget(this);
  if (live) {
    state().walkers.emplace_back(this);
    if (!hook_) hook_ = PhysicsWorld::get()->addStepHook([this](float dt) { preStep(dt); });
  } else {
    hook_.reset();
  }
}

void WalkingController::preStep(float) {
  Rigidbody* rb = GetComponent<Rigidbody>();
  if (!rb || !rb->isLive() || rb->isKinematic()) return;
  if (!rb->freezeRotation) {
    rb->freezeRotation = true;
    rb->applySettings();
  }
  Vector2 in = active() == this ? state().input : Vector2{};
  Vector3 dir{in.x, 0, in.y};
  // Only shortens: (1, 1) becomes about (0.71, 0.71), so diagonals are no faster, while (0.5, 0)
  // stays at half speed.
  if (dir.magnitude() > 1) dir = dir.normalized();
  Vector3 v = rb->velocity();
  Vector3 want = dir * speed;
  // Standing still with no input lets the body rest (and sleep) where it is.
  if (want.sqrMagnitude() == 0 && v.x * v.x + v.z * v.z < 1e-6f) return;
  // Keeping v.y leaves falling to gravity.
  rb->setVelocity({want.x, v.y, want.z});
  if (turnToWalk && dir.sqrMagnitude() > 0.01f)
    transform().setRotation(Quaternion::Euler(0, std::atan2(dir.x, dir.z) * Mathf::Rad2Deg, 0));
}

void WalkingController::Register(TypeBuilder<WalkingController>& t) {
  t.field("speed", &WalkingController::speed);
  t.field("turnToWalk", &WalkingController::turnToWalk);
}
static const TypeRegistration<WalkingController> regWalker("WalkingController");

/*
 * Start schedules DisableAnimator by name, so renaming the method means changing that string too.
 */
#include "Animatorcontroller.h"

namespace {
constexpr float kStopAfterSeconds = 2.5f;
}

void Animatorcontroller::Register(TypeBuilder<Animatorcontroller>& t) {
  t.field("animator", &Animatorcontroller::animator);
  t.method("DisableAnimator", &Animatorcontroller::DisableAnimator);
}
static const TypeRegistration<Animatorcontroller> reg("Animatorcontroller");

void Animatorcontroller::Start() { Invoke("DisableAnimator", kStopAfterSeconds); }

void Animatorcontroller::DisableAnimator() {
  // An animator that was not assigned makes this a no-op.
  if (animator) animator->enabled = false;
}

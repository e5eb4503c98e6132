#include "Animatorcontroller.h"

namespace {
constexpr float kStopAfterSeconds = 2.5f;
}

static const TypeRegistration<Animatorcontroller> reg("Animatorcontroller", [](auto& t) {
  t.field("animator", &Animatorcontroller::animator);
  t.method("DisableAnimator", &Animatorcontroller::DisableAnimator);
});

void Animatorcontroller::Start() { Invoke("DisableAnimator", kStopAfterSeconds); }

void Animatorcontroller::DisableAnimator() {
  if (animator) animator->enabled = false;
}

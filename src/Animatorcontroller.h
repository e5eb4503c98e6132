#pragma once
// Stops an animation in its current pose 2.5 s (scaled time) after its object starts.
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class Animatorcontroller : public Behaviour {
 public:
  static void Register(TypeBuilder<Animatorcontroller>& t);
  Ref<Animator> animator;

  void Start() override;
  void DisableAnimator();
};

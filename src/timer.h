#pragma once
// A level's time limit, counted down on screen; fails the level at zero.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Widgets.h"

class timer : public Behaviour {
 public:
  static void Register(TypeBuilder<timer>& t);
  float TimeLeft = 0;  // seconds left; the start value comes from the scene
  bool TimerOn = false;
  Ref<Text> TimerTxt;

  void Start() override;
  void Update() override;
  // Shows currentTime + 1 s as "mm:ss".
  void updateTimer(float currentTime);
};

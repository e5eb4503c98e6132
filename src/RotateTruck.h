#pragma once
// Turns the garage's display truck: slowly by itself, and with a horizontal drag (touch or
// mouse) while one is in progress.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class RotateTruck : public Behaviour {
 public:
  static void Register(TypeBuilder<RotateTruck>& t);
  float rotationSpeed = 100;   // degrees per unit of horizontal drag per second
  float autoRotateSpeed = 20;  // idle turn, degrees per second
  bool isDragging = false;
  void Update() override;

 private:
  void turn(float degrees);
};

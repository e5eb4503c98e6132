#pragma once
// Spins its object at a constant rate about its own axes.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class rot : public Behaviour {
 public:
  static void Register(TypeBuilder<rot>& t);
  // Degrees per second about the object's own x, y and z axes.
  Vector3 RotateAmount;

  void Update() override;
};

#pragma once
// Moves its object along a walkingpath in a loop, turning towards the point it approaches.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "walkingpath.h"

class MovingPath : public Behaviour {
 public:
  static void Register(TypeBuilder<MovingPath>& t);
  Ref<walkingpath> PathFollow;
  // Index of the point being approached.
  int currentWayPointID = 0;
  // World units per second.
  float speed = 0;
  // Distance at which a point counts as reached (measured before the frame's move).
  float reachDisance = 1.0f;
  // Turning rate factor.
  float rotationSpeed = 5.0f;

  void Update() override;
};

#pragma once
// Right and left arrows move a camera one step towards a target point and back.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class camcontro : public Behaviour {
 public:
  static void Register(TypeBuilder<camcontro>& t);
  Ref<Transform> targetPoint;  // may be empty
  float moveSpeed = 5;
  Vector3 initialPosition;  // taken before the first frame

  void Start() override;
  void Update() override;
  void MoveToTarget();
  void ReturnToInitialPosition();

 private:
  void stepTowards(Vector3 goal);
};

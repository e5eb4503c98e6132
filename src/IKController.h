#pragma once
// Pins a figure's hands to two targets and turns its head towards a third, in the
// animator's inverse-kinematics pass.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class IKController : public Behaviour {
 public:
  static void Register(TypeBuilder<IKController>& t);
  Ref<Transform> LeftHand;
  Ref<Transform> RightHand;
  Ref<Transform> Head;

  void OnAnimatorIK() override;
};

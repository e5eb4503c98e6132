/*
 * In the animator's inverse-kinematics pass, OnAnimatorIK puts each hand on its target at full
 * position and rotation weight, then aims the gaze. Without an animator on the same object it does
 * nothing.
 */
#include "IKController.h"

#include "platform/core/Animator.h"

namespace {
void pinHand(Animator& anim, AvatarIKGoal goal, const Ref<Transform>& target) {
  // An unset target returns before the weights are raised, so this call changes nothing for that
  // hand.
  if (!target) return;
  anim.SetIKPositionWeight(goal, 1);
  anim.SetIKRotationWeight(goal, 1);
  anim.SetIKPosition(goal, target->position());
  anim.SetIKRotation(goal, target->rotation());
}
}  // namespace

void IKController::OnAnimatorIK() {
  Animator* anim = GetComponent<Animator>();
  if (!anim) return;
  pinHand(*anim, AvatarIKGoal::LeftHand, LeftHand);
  pinHand(*anim, AvatarIKGoal::RightHand, RightHand);
  if (Head) {
    anim->SetLookAtWeight(1, 1, 1, 1, 0);
    anim->SetLookAtPosition(Head->position());
  }
}

void IKController::Register(TypeBuilder<IKController>& t) {
  t.field("LeftHand", &IKController::LeftHand);
  t.field("RightHand", &IKController::RightHand);
  t.field("Head", &IKController::Head);
}
static const TypeRegistration<IKController> reg("IKController");

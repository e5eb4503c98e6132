/*
 * Holds what scripts want from an animated figure as plain data: the setters only store, and no
 * pose is computed here. Each limb has its own slot, found by the enum's value, so position,
 * rotation and their weights can be set in any order. Values stay until they are overwritten.
 */
#pragma once
// Animation controller: an enabled flag, boolean parameters and the inverse-kinematics
// goals and look-at weights that scripts set during the IK pass (recorded for inspection).
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

class Animator : public Component {
 public:
  static void Register(TypeBuilder<Animator>& t);
  const char* typeName() const override { return "Animator"; }
  bool enabled = true;
  float speed = 1.0f;
  std::map<std::string, bool> bools;

  void SetBool(const std::string& name, bool v) { bools[name] = v; }
  // Looks up with find, so asking for an unknown name yields false and adds no entry.
  bool GetBool(const std::string& name) const {
    auto it = bools.find(name);
    return it != bools.end() && it->second;
  }

  struct Goal { Vector3 position; Quaternion rotation; float positionWeight = 0, rotationWeight = 0; };
  // Indexed by AvatarIKGoal: LeftHand is 2, so the size and order must match the enum.
  Goal goals[4];
  Vector3 lookAtPosition;
  float lookAtWeight = 0;
  float lookAtBodyWeight = 0, lookAtHeadWeight = 0, lookAtEyesWeight = 0, lookAtClampWeight = 0;
  int ikPasses = 0;  // IK passes run so far

  void SetIKPosition(AvatarIKGoal g, Vector3 p) { goals[int(g)].position = p; }
  void SetIKRotation(AvatarIKGoal g, Quaternion q) { goals[int(g)].rotation = q; }
  void SetIKPositionWeight(AvatarIKGoal g, float w) { goals[int(g)].positionWeight = w; }
  void SetIKRotationWeight(AvatarIKGoal g, float w) { goals[int(g)].rotationWeight = w; }
  void SetLookAtPosition(Vector3 p) { lookAtPosition = p; }
  // Leaves the body, head, eyes and clamp weights as they were.
  void SetLookAtWeight(float w) { lookAtWeight = w; }
  void SetLookAtWeight(float w, float body, float head, float eyes, float clamp) {
    lookAtWeight = w;
    lookAtBodyWeight = body;
    lookAtHeadWeight = head;
    lookAtEyesWeight = eyes;
    lookAtClampWeight = clamp;
  }
};

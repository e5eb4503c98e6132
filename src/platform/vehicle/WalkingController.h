#pragma once
// The walking driver: moves its object's Rigidbody (with a CapsuleCollider) at `speed`
// along the input direction on the ground plane (x = world +x, y = world +z), under
// gravity, turning to face where it walks. The body never tips over.
#include "platform/core/Component.h"
#include "platform/core/Hooks.h"
#include "platform/core/Math.h"

class Rigidbody;

class WalkingController : public Component {
 public:
  static void Register(TypeBuilder<WalkingController>& t);
  WalkingController() = default;
  WalkingController(const WalkingController& o) : Component(o), speed(o.speed), turnToWalk(o.turnToWalk) {}
  const char* typeName() const override { return "WalkingController"; }

  float speed = 4.0f;      // m/s at full input
  bool turnToWalk = true;  // face the walking direction

  // The player's walking input (-1..1 each), held until changed; shared by every walker.
  static void setInput(Vector2 input);
  static Vector2 input();
  // The walking character: the one that most recently went live and still is.
  static WalkingController* active();

  void onWorldActiveChanged(bool active) override;

 private:
  void preStep(float dt);
  Hook hook_;  // in the physics world's steps while live
};

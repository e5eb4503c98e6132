/*
 * Each arrow key press moves this object one interpolation step: right towards the target point,
 * left towards the position recorded in Start. A step covers part of the remaining distance, so
 * the moves shrink as the goal gets nearer.
 */
#include "camcontro.h"

#include "platform/input/Input.h"

void camcontro::Start() { initialPosition = transform().position(); }

void camcontro::Update() {
  if (Input::GetKeyDown(KeyCode::RightArrow)) MoveToTarget();
  else if (Input::GetKeyDown(KeyCode::LeftArrow)) ReturnToInitialPosition();
}

void camcontro::stepTowards(Vector3 goal) {
  // At moveSpeed 5 and a frame of 0.02 s the fraction is 0.1, a tenth of the way left.
  transform().setPosition(Vector3::Lerp(transform().position(), goal, moveSpeed * Time::deltaTime()));
}

void camcontro::MoveToTarget() {
  if (targetPoint) stepTowards(targetPoint->position());
}

void camcontro::ReturnToInitialPosition() { stepTowards(initialPosition); }

void camcontro::Register(TypeBuilder<camcontro>& t) {
  t.field("targetPoint", &camcontro::targetPoint);
  t.field("moveSpeed", &camcontro::moveSpeed);
  t.field("initialPosition", &camcontro::initialPosition);
  t.method("MoveToTarget", &camcontro::MoveToTarget);
  t.method("ReturnToInitialPosition", &camcontro::ReturnToInitialPosition);
}
static const TypeRegistration<camcontro> reg("camcontro");

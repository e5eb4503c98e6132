/*
 * Turns the object every frame, scaled by frame time.
 */
#include "rot.h"

void rot::Register(TypeBuilder<rot>& t) {
  t.field("RotateAmount", &rot::RotateAmount);
}
static const TypeRegistration<rot> reg("rot");

void rot::Update() { transform().Rotate(RotateAmount * Time::deltaTime()); }

#include "rot.h"

static const TypeRegistration<rot> reg("rot", [](auto& t) { t.field("RotateAmount", &rot::RotateAmount); });

void rot::Update() { transform().Rotate(RotateAmount * Time::deltaTime()); }

/*
 * Swaps a display truck for the drivable one at a trigger. Start shows the display truck and hides
 * the drivable one; a player entering the trigger starts delayfirst, which makes the swap after a
 * four second fade.
 */
#include "L2Script.h"

#include "LevelScriptSteps.h"

using namespace LevelScriptSteps;

void L2Script::Register(TypeBuilder<L2Script>& t) {
  t.field("fadin", &L2Script::fadin);
  t.field("joystcikoff", &L2Script::joystcikoff);
  t.field("rcccams", &L2Script::rcccams);
  t.field("rcccanvas", &L2Script::rcccanvas);
  t.field("dummytruck", &L2Script::dummytruck);
  t.field("movingLeft", &L2Script::movingLeft);
  t.field("cube", &L2Script::cube);
}
static const TypeRegistration<L2Script> reg("L2Script");

void L2Script::Start() {
  ShowDrivableTruck(false);
  ShowDisplayTruck(dummytruck, true);
  BannerReset();
}

void L2Script::OnTriggerEnter(Collider& other) {
  if (IsPlayer(other)) StartCoroutine(delayfirst());
}

Routine L2Script::delayfirst() {
  Show(fadin);
  co_await WaitForSeconds{4};
  Hide(joystcikoff);
  Show(rcccams, rcccanvas);
  ShowDrivableTruck(true);
  ShowDisplayTruck(dummytruck, false);
  // Runs before fadin is hidden, so the truck's jump happens under the fade. With movingLeft false
  // the truck stays put.
  ChangeDirection22();
  Hide(fadin, cube);
}

void L2Script::ChangeDirection22() { Place(movingLeft, *this); }

/*
 * Start hides the drivable truck and shows a display truck instead. When the player enters the
 * trigger, a coroutine reverses that in two stages: the display truck gives way to the cargo under
 * the fade, and a second later the drivable truck appears.
 */
#include "l1level.h"

#include "LevelScriptSteps.h"

#include "platform/core/Debug.h"

using namespace LevelScriptSteps;

void l1level::Register(TypeBuilder<l1level>& t) {
  t.field("fadin", &l1level::fadin);
  t.field("rcccam", &l1level::rcccam);
  t.field("joystcikoff", &l1level::joystcikoff);
  t.field("woodinground", &l1level::woodinground);
  t.field("dummytruck", &l1level::dummytruck);
  t.field("woodintruck1", &l1level::woodintruck1);
  t.field("woodintruck2", &l1level::woodintruck2);
  t.field("woodintruck3", &l1level::woodintruck3);
  t.field("cube", &l1level::cube);
  t.field("canvas", &l1level::canvas);
  t.field("STARTINGOBJ", &l1level::STARTINGOBJ);
  t.field("movingLeft", &l1level::movingLeft);
}
static const TypeRegistration<l1level> reg("l1level");

void l1level::Start() {
  Debug::Log("StartingObject" + name());
  ShowDrivableTruck(false);
  ShowDisplayTruck(dummytruck, true);
  BannerReset();
}

void l1level::OnTriggerEnter(Collider& other) {
  if (IsPlayer(other)) StartCoroutine(delayfirst());
}

Routine l1level::delayfirst() {
  Show(fadin);
  co_await WaitForSeconds{4};
  // The camera, cargo and display truck change while fadin is still shown, so the cover goes only
  // when the new scene is set.
  Show(rcccam);
  Hide(joystcikoff, woodinground);
  ShowDisplayTruck(dummytruck, false);
  ShowCargo(woodintruck1, woodintruck2, woodintruck3);
  Hide(fadin);
  co_await WaitForSeconds{1};
  Hide(cube);
  Show(canvas, STARTINGOBJ);
  // Placement runs before the drivable truck is shown.
  ChangeDirection();
  ShowDrivableTruck(true);
}

void l1level::ChangeDirection() { Place(movingLeft, *this); }

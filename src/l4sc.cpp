/*
 * Start shows the display truck and runs a ten-second camera shot, after which the drivable truck
 * takes over. SkipCutScene reaches the same change early, and both ways go through handOver, so
 * cameras, trucks and cargo end up alike.
 */
#include "l4sc.h"

#include "LevelScriptSteps.h"

using namespace LevelScriptSteps;

void l4sc::Register(TypeBuilder<l4sc>& t) {
  t.field("cammm1", &l4sc::cammm1);
  t.field("man", &l4sc::man);
  t.field("rcccam", &l4sc::rcccam);
  t.field("rcccvns", &l4sc::rcccvns);
  t.field("dummytruck", &l4sc::dummytruck);
  t.field("movingLeft", &l4sc::movingLeft);
  t.field("bagsintruck1", &l4sc::bagsintruck1);
  t.field("bagsintruck2", &l4sc::bagsintruck2);
  t.field("bagsintruck3", &l4sc::bagsintruck3);
  t.field("skipButton", &l4sc::skipButton);
  t.method("SkipCutScene", &l4sc::SkipCutScene);
}
static const TypeRegistration<l4sc> reg("l4sc");

void l4sc::Start() {
  StartCoroutine(dkkdkdk());
  ShowDisplayTruck(dummytruck, true);
  ShowDrivableTruck(false);
}

Routine l4sc::dkkdkdk() {
  Show(cammm1);
  co_await WaitForSeconds{10};
  handOver();
  Hide(skipButton);
}

void l4sc::SkipCutScene() {
  handOver();
  // Ends the intro that is still waiting; otherwise it would call handOver a second time when its
  // ten seconds run out.
  StopAllCoroutines();
}

// The end of the shot, whether it ran out or was skipped.
void l4sc::handOver() {
  Hide(cammm1, man);
  Show(rcccam, rcccvns);
  ShowDrivableTruck(true);
  ShowDisplayTruck(dummytruck, false);
  ChangeDirection22222222();
  ShowCargo(bagsintruck1, bagsintruck2, bagsintruck3);
}

void l4sc::ChangeDirection22222222() { Place(movingLeft, *this); }

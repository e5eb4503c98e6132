/*
 * Runs a timed intro: l3delay shows cam1 for 15 seconds and cam2 for 11, then swaps the display
 * truck for the drivable one and places it. SkipCutScene makes the same hand-over at once.
 */
#include "L3levls.h"

#include "LevelScriptSteps.h"

using namespace LevelScriptSteps;

void L3levls::Register(TypeBuilder<L3levls>& t) {
  t.field("cam1", &L3levls::cam1);
  t.field("cam2", &L3levls::cam2);
  t.field("dummytruck", &L3levls::dummytruck);
  t.field("movingLeft", &L3levls::movingLeft);
  t.field("rcccamm", &L3levls::rcccamm);
  t.field("rccvas", &L3levls::rccvas);
  t.field("skipButton", &L3levls::skipButton);
  t.method("SkipCutScene", &L3levls::SkipCutScene);
}
static const TypeRegistration<L3levls> reg("L3levls");

void L3levls::Start() {
  StartCoroutine(l3delay());
  ShowDisplayTruck(dummytruck, true);
  ShowDrivableTruck(false);
}

Routine L3levls::l3delay() {
  Show(cam1);
  co_await WaitForSeconds{15};
  Hide(cam1);
  Show(cam2);
  co_await WaitForSeconds{11};
  Hide(cam2);
  ShowDrivableTruck(true);
  ChangeDirection22222();
  ShowDisplayTruck(dummytruck, false);
  Show(rcccamm, rccvas);
  Hide(skipButton);
}

void L3levls::SkipCutScene() {
  Hide(cam1, cam2);
  ShowDrivableTruck(true);
  ChangeDirection22222();
  ShowDisplayTruck(dummytruck, false);
  Show(rcccamm, rccvas);
  // Ends l3delay. After a skip in the first shot it would otherwise wake up and show cam2 during
  // the drive.
  StopAllCoroutines();
}

void L3levls::ChangeDirection22222() { Place(movingLeft, *this); }

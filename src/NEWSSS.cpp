/*
 * Runs a timed intro from Start and ends it with a handover: the shot's objects are hidden, the
 * display truck gives way to the drivable one, and cargo and instructions appear. The handover
 * comes either at the end of jdkieike or from SkipCutScene, which therefore has to cancel the
 * routine.
 */
#include "NEWSSS.h"

#include "LevelScriptSteps.h"

using namespace LevelScriptSteps;

void NEWSSS::Register(TypeBuilder<NEWSSS>& t) {
  t.field("cam1", &NEWSSS::cam1);
  t.field("cam2", &NEWSSS::cam2);
  t.field("man", &NEWSSS::man);
  t.field("fadin", &NEWSSS::fadin);
  t.field("rccm", &NEWSSS::rccm);
  t.field("rccc", &NEWSSS::rccc);
  t.field("dummytruck1", &NEWSSS::dummytruck1);
  t.field("movingLeft1", &NEWSSS::movingLeft1);
  t.field("botleintruck1", &NEWSSS::botleintruck1);
  t.field("botleintruck2", &NEWSSS::botleintruck2);
  t.field("botleintruck3", &NEWSSS::botleintruck3);
  t.field("skipButton", &NEWSSS::skipButton);
  t.method("SkipCutScene", &NEWSSS::SkipCutScene);
}
static const TypeRegistration<NEWSSS> reg("NEWSSS");

void NEWSSS::Start() {
  StartCoroutine(jdkieike());
  ShowDisplayTruck(dummytruck1, true);
  ShowDrivableTruck(false);
  BannerReset();
}

// The waits of 10, 3 and 3 seconds put the handover about 16 seconds after the start.
Routine NEWSSS::jdkieike() {
  Show(cam1);
  co_await WaitForSeconds{10};
  Hide(cam1);
  Show(cam2, man);
  co_await WaitForSeconds{3};
  Show(fadin);
  co_await WaitForSeconds{3};
  ChangeDirection22222222();
  Hide(fadin, man, cam2);
  Show(rccm, rccc);
  ShowDisplayTruck(dummytruck1, false);
  ShowDrivableTruck(true);
  ShowCargo(botleintruck1, botleintruck2, botleintruck3);
  Hide(skipButton);
  OpenInstructions();
}

void NEWSSS::SkipCutScene() {
  Interstitial();
  ChangeDirection22222222();
  Hide(fadin, man, cam1, cam2);
  Show(rccm, rccc);
  ShowDisplayTruck(dummytruck1, false);
  ShowDrivableTruck(true);
  ShowCargo(botleintruck1, botleintruck2, botleintruck3);
  // Otherwise the waiting routine would resume later and carry out the handover a second time.
  StopAllCoroutines();
  OpenInstructions();
}

void NEWSSS::ChangeDirection22222222() { Place(movingLeft1, *this); }

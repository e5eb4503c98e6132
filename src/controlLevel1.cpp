/*
 * Start launches delay1, which holds the opening shot for 21 seconds and then swaps the views;
 * SkipCutScene makes the same swap early, after asking for an ad.
 */
#include "controlLevel1.h"

#include "LevelScriptSteps.h"

using namespace LevelScriptSteps;

void controlLevel1::Register(TypeBuilder<controlLevel1>& t) {
  t.field("camanimation1", &controlLevel1::camanimation1);
  t.field("thirdperson", &controlLevel1::thirdperson);
  t.field("skipButton", &controlLevel1::skipButton);
  t.method("SkipCutScene", &controlLevel1::SkipCutScene);
}
static const TypeRegistration<controlLevel1> reg("controlLevel1");

void controlLevel1::Start() {
  StartCoroutine(delay1());
  BannerReset();
}

Routine controlLevel1::delay1() {
  Show(camanimation1);
  co_await WaitForSeconds{21};
  Hide(camanimation1);
  Show(thirdperson);
  Hide(skipButton);
}

void controlLevel1::SkipCutScene() {
  Interstitial();
  Hide(camanimation1);
  Show(thirdperson);
  // Without this, delay1 would resume at 21 seconds and switch the views again.
  StopAllCoroutines();
}

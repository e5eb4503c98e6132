/*
 * Start runs a timed intro of 11 seconds, and SkipCutScene performs the same view swap early.
 */
#include "l2cam.h"

#include "LevelScriptSteps.h"

using namespace LevelScriptSteps;

void l2cam::Register(TypeBuilder<l2cam>& t) {
  t.field("camanimation1", &l2cam::camanimation1);
  t.field("thirdperson", &l2cam::thirdperson);
  t.method("SkipCutScene", &l2cam::SkipCutScene);
}
static const TypeRegistration<l2cam> reg("l2cam");

void l2cam::Start() {
  StartCoroutine(delay1());
  BannerReset();
}

Routine l2cam::delay1() {
  Show(camanimation1);
  co_await WaitForSeconds{11};
  Hide(camanimation1);
  Show(thirdperson);
}

void l2cam::SkipCutScene() {
  // After a skip at second 3, delay1 still repeats these two calls at second 11.
  Hide(camanimation1);
  Show(thirdperson);
}

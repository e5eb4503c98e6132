/*
 * Runs the level's timed scene changes as coroutines: the intro shot from Start, and the switch to
 * driving when the player enters the trigger. Both work by showing and hiding the referenced
 * objects.
 */
#include "stunt1.h"

#include "LevelScriptSteps.h"

using namespace LevelScriptSteps;

void stunt1::Register(TypeBuilder<stunt1>& t) {
  t.field("animcam", &stunt1::animcam);
  t.field("thirdperson", &stunt1::thirdperson);
  t.field("fadin", &stunt1::fadin);
  t.field("rcccamera", &stunt1::rcccamera);
  t.field("rcccanvas", &stunt1::rcccanvas);
  t.field("dumydogecar", &stunt1::dumydogecar);
  t.field("dogecar", &stunt1::dogecar);
  t.field("allcube", &stunt1::allcube);
  t.field("cube", &stunt1::cube);
  t.method("SkipCutScene", &stunt1::SkipCutScene);
}
static const TypeRegistration<stunt1> reg("stunt1");

void stunt1::Start() {
  StartCoroutine(sdelay1());
  BannerReset();
}

void stunt1::OnTriggerEnter(Collider& other) {
  if (IsPlayer(other)) StartCoroutine(stuntonedelay());
}

Routine stunt1::sdelay1() {
  Show(animcam);
  co_await WaitForSeconds{10};
  Show(thirdperson);
  Hide(animcam);
}

Routine stunt1::stuntonedelay() {
  // fadin covers the view for four seconds, and the swap follows as it is hidden.
  Show(fadin);
  co_await WaitForSeconds{4};
  Hide(fadin, thirdperson);
  Show(rcccamera);
  Hide(dumydogecar);
  Show(rcccanvas);
  if (dogecar) {
    Hide(allcube);
    Show(dogecar);
  } else {
    Show(allcube);
  }
  Hide(cube);
}

void stunt1::SkipCutScene() {
  Interstitial();
  Hide(animcam);
  Show(thirdperson);
  // Otherwise sdelay1 would still wake later and show thirdperson again, even after stuntonedelay
  // had hidden it.
  StopAllCoroutines();
}

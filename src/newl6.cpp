/*
 * Start runs a 12 second shot before the view changes; SkipCutScene changes it early.
 */
#include "newl6.h"

#include "LevelScriptSteps.h"

using namespace LevelScriptSteps;

void newl6::Register(TypeBuilder<newl6>& t) {
  t.field("camanim", &newl6::camanim);
  t.field("thirdpersoin", &newl6::thirdpersoin);
  t.method("SkipCutScene", &newl6::SkipCutScene);
}
static const TypeRegistration<newl6> reg("newl6");

void newl6::Start() {
  StartCoroutine(delalalla());
  BannerReset();
}

Routine newl6::delalalla() {
  Show(camanim);
  co_await WaitForSeconds{12};
  Hide(camanim);
  Show(thirdpersoin);
}

void newl6::SkipCutScene() {
  Hide(camanim);
  Show(thirdpersoin);
  // Keeps delalalla from repeating the switch at second 12 after a skip.
  StopAllCoroutines();
}

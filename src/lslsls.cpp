/*
 * Shows a display truck at the start and, three seconds after the player enters the trigger, swaps
 * one set of scene objects for another. The drivable truck is not switched here.
 */
#include "lslsls.h"

#include "LevelScriptSteps.h"

#include "platform/core/Debug.h"

using namespace LevelScriptSteps;

void lslsls::Register(TypeBuilder<lslsls>& t) {
  t.field("dummytruck2222", &lslsls::dummytruck2222);
  t.field("fadin", &lslsls::fadin);
  t.field("mycube", &lslsls::mycube);
  t.field("TP1", &lslsls::TP1);
  t.field("TP2", &lslsls::TP2);
  t.field("Ani1", &lslsls::Ani1);
  t.field("sndcube", &lslsls::sndcube);
}
static const TypeRegistration<lslsls> reg("lslsls");

void lslsls::Start() { ShowDisplayTruck(dummytruck2222, true); }

void lslsls::OnTriggerEnter(Collider& other) {
  // Logged ahead of the player check, so other colliders show up in the log too.
  Debug::Log("Player:" + TagOf(other));
  if (!IsPlayer(other)) return;
  Debug::Log("Player" + NameOf(other));
  StartCoroutine(djdjd());
}

Routine lslsls::djdjd() {
  Show(fadin);
  co_await WaitForSeconds{3};
  Hide(mycube, TP1);
  Show(TP2);
  Hide(fadin);
  Show(Ani1, sndcube);
}

/*
 * Keeps the drivable truck hidden until the player enters the trigger, then hands it over with its
 * cargo after a three-second fade. Colliders other than the player start nothing.
 */
#include "lslsl.h"

#include "GameManager.h"
#include "LevelScriptSteps.h"

using namespace LevelScriptSteps;

void lslsl::Register(TypeBuilder<lslsl>& t) {
  t.field("fadins", &lslsl::fadins);
  t.field("startpoint", &lslsl::startpoint);
  t.field("mycube", &lslsl::mycube);
  t.field("Tp2", &lslsl::Tp2);
  t.field("dummytruck2222", &lslsl::dummytruck2222);
  t.field("rcccm", &lslsl::rcccm);
  t.field("animal4", &lslsl::animal4);
  t.field("rcccv", &lslsl::rcccv);
  t.field("movingLeft111", &lslsl::movingLeft111);
  t.field("animal1", &lslsl::animal1);
  t.field("animal22", &lslsl::animal22);
  t.field("animal3", &lslsl::animal3);
  t.field("redCow", &lslsl::redCow);
}
static const TypeRegistration<lslsl> reg("lslsl");

void lslsl::Start() { ShowDrivableTruck(false); }

void lslsl::OnTriggerEnter(Collider& other) {
  if (IsPlayer(other)) StartCoroutine(djdjd22());
}

Routine lslsl::djdjd22() {
  Show(fadins, startpoint);
  co_await WaitForSeconds{3};
  // From here on nothing waits, so the cover, both trucks, the views and the cargo change in a
  // single pass.
  Hide(mycube, Tp2, fadins);
  ShowDisplayTruck(dummytruck2222, false);
  ShowDrivableTruck(true);
  Show(rcccm);
  Hide(animal4);
  Show(rcccv);
  ChangeDirection22222222();
  ShowCargo(animal1, animal22, animal3);
  GameManager* gm = GameManager::_INSTGAMEMANGER.get();
  // Only truck number 0 hides redCow; with another number, or without a GameManager, it is left as
  // it was.
  if (gm && gm->CARS_NO == 0) Hide(redCow);
}

void lslsl::ChangeDirection22222222() { Place(movingLeft111, *this); }

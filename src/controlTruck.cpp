/*
 * Turns trigger contacts into level events, chosen by the tag of the zone that was entered. The
 * finish and loading zones freeze the truck and start a coroutine that shows scene objects, waits,
 * and then either completes the level or releases the truck; water reports failure without a wait.
 * GameManager is looked up at each use, and the step is skipped when there is none.
 */
#include "controlTruck.h"

#include "GameManager.h"
#include "LevelScriptSteps.h"
#include "platform/core/Debug.h"
#include "platform/physics/Collider.h"

namespace {
void show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
void freezeSelectedTruck(bool frozen) {
  if (auto* gm = GameManager::_INSTGAMEMANGER.get()) gm->setTruckFrozen(frozen);
}
void complete() {
  if (auto* gm = GameManager::_INSTGAMEMANGER.get()) gm->COMPLETE_();
}
}  // namespace

void controlTruck::OnTriggerEnter(Collider& other) {
  const GameObject& zone = other.gameObject();
  if (zone.CompareTag("LevelComplete")) {
    Debug::Log("Complete=>1__" + zone.name());
    // Frozen before the coroutine starts, so the truck is held during the finish shot; this path
    // does not release it.
    freezeSelectedTruck(true);
    StartCoroutine(completedelay());
    show(particals, true);
  }
  if (zone.CompareTag("startgoods")) {
    freezeSelectedTruck(true);
    StartCoroutine(completedelay2());
  }
  if (zone.CompareTag("Water")) {
    if (auto* gm = GameManager::_INSTGAMEMANGER.get()) gm->FAILED_();
  }
  if (zone.CompareTag("LevelComplete2")) {
    Debug::Log("Complete=>2__" + zone.name());
    freezeSelectedTruck(true);
    StartCoroutine(com2del());
  }
}

// Keeps the finish cameras and truckman on for 11 seconds, then swaps truckman for man1.
// Completion comes last, once both cameras are off.
Routine controlTruck::completedelay() {
  show(camera1, true);
  show(endcam, true);
  show(truckman, true);
  show(particals, true);
  co_await WaitForSeconds{11};
  show(camera1, false);
  show(endcam, false);
  show(truckman, false);
  show(man1, true);
  show(particals, false);
  complete();
}

Routine controlTruck::completedelay2() {
  show(fadin, true);
  co_await WaitForSeconds{2};
  // No further wait follows, so the release, the cargo, the marker and the move all happen in one
  // go as the cover goes.
  freezeSelectedTruck(false);
  show(truckfood, true);
  show(fadin, false);
  show(startpint, false);
  ChangeDirection();
}

// The shorter finish of 6 seconds; here the camera is switched off only after completion has been
// reported.
Routine controlTruck::com2del() {
  show(particals, true);
  show(camend, true);
  co_await WaitForSeconds{6};
  show(particals, false);
  complete();
  show(camend, false);
}

// Moves myplayer only if movingLeft is set and LevelScriptSteps returns a hand-over entry for this
// script; otherwise it stays where it is.
void controlTruck::ChangeDirection() {
  if (!movingLeft || !myplayer) return;
  if (const HandOver* at = LevelScriptSteps::HandOverOf(*this)) LevelScriptSteps::MoveTo(*myplayer, *at);
}

void controlTruck::Register(TypeBuilder<controlTruck>& t) {
  t.field("truckman", &controlTruck::truckman);
  t.field("camera1", &controlTruck::camera1);
  t.field("man1", &controlTruck::man1);
  t.field("myplayer", &controlTruck::myplayer);
  t.field("particals", &controlTruck::particals);
  t.field("fadin", &controlTruck::fadin);
  t.field("truckfood", &controlTruck::truckfood);
  t.field("startpint", &controlTruck::startpint);
  t.field("endcam", &controlTruck::endcam);
  t.field("camend", &controlTruck::camend);
  t.field("movingLeft", &controlTruck::movingLeft);
}
static const TypeRegistration<controlTruck> reg("controlTruck");

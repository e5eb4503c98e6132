/*
 * Fails the level at once on contact with one tag; on the other it shows a camera and an effect,
 * then completes the level after six seconds. Start also resets the banner.
 */
#include "controlsa.h"

#include "AdsManager/AdsManager.h"
#include "GameManager.h"
#include "platform/physics/Collider.h"

void controlsa::Start() { AdsManager::BannerReset(); }

void controlsa::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Faieldcube")) {
    if (auto* gm = GameManager::_INSTGAMEMANGER.get()) gm->FAILED_();
  }
  if (other.gameObject().CompareTag("complte")) StartCoroutine(hdhdhdely());
}

Routine controlsa::hdhdhdely() {
  if (cam) cam->SetActive(true);
  if (partocal) partocal->SetActive(true);
  co_await WaitForSeconds{6};
  // Looked up after the wait, so completion depends on a GameManager existing at that moment.
  if (auto* gm = GameManager::_INSTGAMEMANGER.get()) gm->COMPLETE_();
}

void controlsa::Register(TypeBuilder<controlsa>& t) {
  t.field("cam", &controlsa::cam);
  t.field("partocal", &controlsa::partocal);
}
static const TypeRegistration<controlsa> reg("controlsa");

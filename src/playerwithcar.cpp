/*
 * Switches three scene objects as colliders tagged "Player" enter and leave the trigger.
 */
#include "playerwithcar.h"

#include "platform/physics/Collider.h"

// References left unset are skipped. Nothing calls this at the start, so the objects keep their
// scene state until the first enter or exit.
void playerwithcar::showInside(bool inside) {
  if (viewandsleect) viewandsleect->SetActive(inside);
  if (dumy1) dumy1->SetActive(!inside);
  if (dum2) dum2->SetActive(!inside);
}

void playerwithcar::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Player")) showInside(true);
}

void playerwithcar::OnTriggerExit(Collider& other) {
  if (other.gameObject().CompareTag("Player")) showInside(false);
}

void playerwithcar::Register(TypeBuilder<playerwithcar>& t) {
  t.field("viewandsleect", &playerwithcar::viewandsleect);
  t.field("dumy1", &playerwithcar::dumy1);
  t.field("dum2", &playerwithcar::dum2);
}
static const TypeRegistration<playerwithcar> reg("playerwithcar");

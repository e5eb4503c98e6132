/*
 * Start arms the watch once; each Update then takes one of three ways: no drivable truck or the
 * hint still up, truck moving, truck standing. Only standing adds to the timer, and the other two
 * set it back to zero.
 */
#include "platform/vehicle/StandStillWatch.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/VehicleControls.h"

namespace {
// The truck the player can drive now, or nullptr.
TruckController* drivable() {
  TruckController* t = VehicleControls::activeTruck();
  if (!t || !t->gameObject().activeInHierarchy() || Engine::get().timeScale() < 0.5f) return nullptr;
  Rigidbody* body = t->body();
  return body && !body->isKinematic() ? t : nullptr;
}
}  // namespace

void StandStillWatch::Start() { armed_ = hint && hint->activeInHierarchy(); }

void StandStillWatch::Update() {
  if (!armed_) return;
  TruckController* truck = drivable();
  bool hintUp = hint && hint->activeInHierarchy();
  if (!truck || hintUp) {
    // A pause lands here too: after 5 s of standing, the count starts again from zero.
    still_ = 0;
    // With a truck, only hintUp can have led here, so hint is set.
    if (truck && std::fabs(truck->speedKmh()) >= movingKmh) hint->SetActive(false);
    return;
  }
  if (std::fabs(truck->speedKmh()) >= movingKmh) {
    still_ = 0;
    if (whileDriving && !whileDriving->activeSelf()) whileDriving->SetActive(true);
    return;
  }
  still_ += Engine::get().deltaTime();
  // The timer runs on past the limit; the activeSelf test keeps this to one call.
  if (still_ >= stillSeconds && whileDriving && whileDriving->activeSelf()) whileDriving->SetActive(false);
}

void StandStillWatch::Register(TypeBuilder<StandStillWatch>& t) {
  t.field("hint", &StandStillWatch::hint);
  t.field("whileDriving", &StandStillWatch::whileDriving);
  t.field("stillSeconds", &StandStillWatch::stillSeconds);
  t.field("movingKmh", &StandStillWatch::movingKmh);
}
static const TypeRegistration<StandStillWatch> reg("StandStillWatch");

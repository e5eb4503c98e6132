/*
 * Sets the active player camera to first person on enable and third person on disable, not back to
 * its earlier mode; without one, nothing happens.
 */
#include "platform/vehicle/CabViewWhileShown.h"

#include "platform/core/Registry.h"
#include "platform/vehicle/PlayerCamera.h"

void CabViewWhileShown::OnEnable() {
  if (PlayerCamera* cam = PlayerCamera::active()) cam->SetFirstPerson();
}

void CabViewWhileShown::OnDisable() {
  if (PlayerCamera* cam = PlayerCamera::active()) cam->SetThirdPerson();
}

void CabViewWhileShown::Register(TypeBuilder<CabViewWhileShown>&) {}
static const TypeRegistration<CabViewWhileShown> reg("CabViewWhileShown");

/*
 * Keeps a pointer to each figures component in a shared list while it is active in the world,
 * which is what all and find search.
 */
#include "platform/vehicle/TruckFigures.h"

#include "platform/core/GameObject.h"
#include "platform/core/LiveList.h"
#include "platform/core/Registry.h"

// Destruction removes it as well, so the list cannot keep a pointer to a dead object.
TruckFigures::~TruckFigures() { LiveList<TruckFigures>::get().remove(this); }

void TruckFigures::onWorldActiveChanged(bool active) {
  if (active) LiveList<TruckFigures>::get().add(this);
  else LiveList<TruckFigures>::get().remove(this);
}

std::vector<TruckFigures*> TruckFigures::all() { return LiveList<TruckFigures>::get().all(); }

TruckFigures* TruckFigures::find(const std::string& objectName) {
  // If several objects share the name, the first in list order wins.
  for (TruckFigures* s : all())
    if (s->name() == objectName) return s;
  return nullptr;
}

void TruckFigures::Register(TypeBuilder<TruckFigures>& t) {
  t.field("label", &TruckFigures::label);
  t.field("mass", &TruckFigures::mass);
  t.field("engineForce", &TruckFigures::engineForce);
  t.field("enginePowerKw", &TruckFigures::enginePowerKw);
  t.field("brakeForce", &TruckFigures::brakeForce);
  t.field("topSpeedKmh", &TruckFigures::topSpeedKmh);
  t.field("wheelFriction", &TruckFigures::wheelFriction);
  t.field("maxSteerAngle", &TruckFigures::maxSteerAngle);
}
static const TypeRegistration<TruckFigures> regFigures("TruckFigures");

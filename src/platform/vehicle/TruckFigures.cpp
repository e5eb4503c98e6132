#include "platform/vehicle/TruckFigures.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Registry.h"

namespace {
std::vector<Ref<TruckFigures>>& liveFigures() {
  static std::vector<Ref<TruckFigures>> s;
  return s;
}
const bool resetRegistered = (ProcessState::add([] { liveFigures().clear(); }), true);

void forget(TruckFigures* figures) {
  auto& list = liveFigures();
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& r) { return !r || r.get() == figures; }), list.end());
}
}  // namespace

TruckFigures::~TruckFigures() { forget(this); }

void TruckFigures::onWorldActiveChanged(bool active) {
  forget(this);
  if (active) liveFigures().emplace_back(this);
}

std::vector<TruckFigures*> TruckFigures::all() {
  std::vector<TruckFigures*> out;
  for (auto& r : liveFigures())
    if (TruckFigures* s = r.get()) out.push_back(s);
  return out;
}

TruckFigures* TruckFigures::find(const std::string& objectName) {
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

/*
 * Keeps a process-wide list of the truck specs that are active in the world, so that other code
 * can list them or look one up by name. Each spec enters and leaves the list through
 * onWorldActiveChanged, and its destructor takes it out as well.
 */
#include "platform/vehicle/TruckSpec.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/Registry.h"

namespace {
std::vector<Ref<TruckSpec>>& liveSpecs() {
  static std::vector<Ref<TruckSpec>> s;
  return s;
}
const bool resetRegistered = (ProcessState::add([] { liveSpecs().clear(); }), true);

// Also drops references that have gone empty, so the list cannot fill up with dead entries.
void forget(TruckSpec* spec) {
  auto& list = liveSpecs();
  list.erase(std::remove_if(list.begin(), list.end(), [&](auto& r) { return !r || r.get() == spec; }), list.end());
}
}  // namespace

TruckSpec::~TruckSpec() { forget(this); }

void TruckSpec::onWorldActiveChanged(bool active) {
  // Removing first keeps a spec from being listed twice if it is reported active again.
  forget(this);
  if (active) liveSpecs().emplace_back(this);
}

std::vector<TruckSpec*> TruckSpec::all() {
  std::vector<TruckSpec*> out;
  for (auto& r : liveSpecs())
    if (TruckSpec* s = r.get()) out.push_back(s);
  return out;
}

TruckSpec* TruckSpec::find(const std::string& objectName) {
  // With equal names the spec that went live first wins; name() is compared, not label.
  for (TruckSpec* s : all())
    if (s->name() == objectName) return s;
  return nullptr;
}

void TruckSpec::Register(TypeBuilder<TruckSpec>& t) {
  t.field("label", &TruckSpec::label);
  t.field("mass", &TruckSpec::mass);
  t.field("engineForce", &TruckSpec::engineForce);
  t.field("enginePowerKw", &TruckSpec::enginePowerKw);
  t.field("brakeForce", &TruckSpec::brakeForce);
  t.field("topSpeedKmh", &TruckSpec::topSpeedKmh);
  t.field("wheelFriction", &TruckSpec::wheelFriction);
  t.field("maxSteerAngle", &TruckSpec::maxSteerAngle);
}
static const TypeRegistration<TruckSpec> regSpec("TruckSpec");

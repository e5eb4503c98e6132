/*
 * Registers the flag and its methods by name, and answers offScreen from the object's own
 * component alone.
 */
#include "platform/ui/OnScreenSwitch.h"

#include "platform/core/Registry.h"

void OnScreenSwitch::Register(TypeBuilder<OnScreenSwitch>& t) {
  t.field("onScreen", &OnScreenSwitch::onScreen);
  t.method("Show", &OnScreenSwitch::Show);
  t.method("Hide", &OnScreenSwitch::Hide);
  t.method("Toggle", &OnScreenSwitch::Toggle);
}
static const TypeRegistration<OnScreenSwitch> reg("OnScreenSwitch");

bool OnScreenSwitch::offScreen(const GameObject& go) {
  const auto* s = go.GetComponent<OnScreenSwitch>();
  // An object without the switch counts as on screen.
  return s && !s->onScreen;
}

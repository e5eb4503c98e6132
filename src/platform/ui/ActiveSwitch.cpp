/*
 * Registers the component and its three methods by name, so scene content can call them from
 * listeners.
 */
#include "platform/ui/ActiveSwitch.h"

#include "platform/core/Registry.h"

void ActiveSwitch::Register(TypeBuilder<ActiveSwitch>& t) {
  t.method("SetActive", &ActiveSwitch::SetActive);
  t.method("Show", &ActiveSwitch::Show);
  t.method("Hide", &ActiveSwitch::Hide);
}
static const TypeRegistration<ActiveSwitch> reg("ActiveSwitch");

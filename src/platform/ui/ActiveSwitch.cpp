#include "platform/ui/ActiveSwitch.h"

#include "platform/serialize/Registry.h"

static const TypeRegistration<ActiveSwitch> reg("ActiveSwitch", [](auto& t) {
  t.method("SetActive", &ActiveSwitch::SetActive);
  t.method("Show", &ActiveSwitch::Show);
  t.method("Hide", &ActiveSwitch::Hide);
});

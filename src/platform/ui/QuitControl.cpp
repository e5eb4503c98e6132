/*
 * Registers the component and deactivates its object on Awake where the app cannot close.
 */
#include "platform/ui/QuitControl.h"

#include "platform/core/Device.h"
#include "platform/core/Registry.h"

void QuitControl::Awake() {
  if (!Device::get().appCanClose) gameObject().SetActive(false);
}

void QuitControl::Register(TypeBuilder<QuitControl>&) {}
static const TypeRegistration<QuitControl> reg("QuitControl");

/*
 * Sets the visibility of an object's first child once, at Start, from a saved value.
 */
#include "Mode_Unlocked.h"

#include "platform/core/Debug.h"
#include "platform/store/SaveSchema.h"

void Mode_Unlocked::Start() {
  if (transform().childCount() < 1) {
    Debug::LogError("Mode_Unlocked on " + gameObject().path() + ": needs its lock badge as child 0");
    return;
  }
  // A saved 2 shows the child; 3 hides it.
  transform().GetChild(0)->gameObject().SetActive(Save::LevelsUnlockeds.get() < 3);
}

void Mode_Unlocked::Register(TypeBuilder<Mode_Unlocked>&) {}
static const TypeRegistration<Mode_Unlocked> reg("Mode_Unlocked");

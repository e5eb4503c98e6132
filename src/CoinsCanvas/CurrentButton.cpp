/*
 * Records the selected UI object and its position on request, for the reward code to read through
 * Instance. UpdateSelectedButton has to run while the button is still selected.
 */
#include "CoinsCanvas/CurrentButton.h"

#include "platform/core/Debug.h"
#include "platform/ui/Widgets.h"

Ref<CurrentButton> CurrentButton::Instance;

void CurrentButton::Awake() {
  // The first live object keeps Instance; later ones leave it alone.
  if (!Instance) Instance = this;
}

void CurrentButton::UpdateSelectedButton() {
  GameObject* selected = EventSystem::currentSelectedGameObject();
  // With nothing selected, the previous record stays.
  if (!selected) {
    Debug::LogError("No button is currently selected.");
    return;
  }
  SelectedButton = selected;
  currentButton = selected->transform().position();
  Debug::Log("Selected Button: " + selected->name());
}

void CurrentButton::Register(TypeBuilder<CurrentButton>& t) {
  t.staticField("Instance", &CurrentButton::Instance);
  t.field("SelectedButton", &CurrentButton::SelectedButton);
  t.field("currentButton", &CurrentButton::currentButton);
  t.method("UpdateSelectedButton", &CurrentButton::UpdateSelectedButton);
}
static const TypeRegistration<CurrentButton> reg("CurrentButton");

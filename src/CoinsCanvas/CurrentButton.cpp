// Placeholder until the garage issue lands.
#include "CoinsCanvas/CurrentButton.h"

Ref<CurrentButton> CurrentButton::Instance;

void CurrentButton::UpdateSelectedButton() {}

static const TypeRegistration<CurrentButton> reg("CurrentButton", [](auto& t) {
  t.staticField("Instance", &CurrentButton::Instance);
  t.field("SelectedButton", &CurrentButton::SelectedButton);
  t.method("UpdateSelectedButton", &CurrentButton::UpdateSelectedButton);
});

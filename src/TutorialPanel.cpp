/*
 * Hiding the object starts a two-second timer that calls TutorialPanelOpen by name, so the Invoke
 * string and the registered method name must stay equal. Unset references are skipped.
 */
#include "TutorialPanel.h"

void TutorialPanel::OnDisable() { Invoke("TutorialPanelOpen", 2); }

void TutorialPanel::TutorialPanelOpen() {
  for (auto* r : {&_tutorialPanel, &gasHand, &gas})
    if (auto* g = r->get()) g->SetActive(true);
}

void TutorialPanel::Register(TypeBuilder<TutorialPanel>& t) {
  t.field("_tutorialPanel", &TutorialPanel::_tutorialPanel);
  t.field("gasHand", &TutorialPanel::gasHand);
  t.field("gas", &TutorialPanel::gas);
  t.method("TutorialPanelOpen", &TutorialPanel::TutorialPanelOpen);
}
static const TypeRegistration<TutorialPanel> reg("TutorialPanel");

#pragma once
// Brings a tutorial panel, its pointing hand and the accelerator highlight back two seconds
// after the object carrying this component was hidden.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class TutorialPanel : public Behaviour {
 public:
  static void Register(TypeBuilder<TutorialPanel>& t);
  Ref<GameObject> _tutorialPanel;
  Ref<GameObject> gasHand;
  Ref<GameObject> gas;
  void OnDisable() override;
  void TutorialPanelOpen();
};

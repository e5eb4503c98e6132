#pragma once
// Remembers where the last reward button was (start of the coin fly-in).
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class CurrentButton : public Behaviour {
 public:
  static void Register(TypeBuilder<CurrentButton>& t);
  static Ref<CurrentButton> Instance;
  Ref<GameObject> SelectedButton;
  Vector3 currentButton;  // world position of SelectedButton when it was recorded

  void Awake() override;
  void UpdateSelectedButton();
};

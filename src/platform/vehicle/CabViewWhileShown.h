#pragma once
// Puts the driving camera in the cab while its object is shown and back behind the truck
// when it is hidden (the in-level Cab button shows and hides such an object).
#include "platform/core/Component.h"

class CabViewWhileShown : public Behaviour {
 public:
  static void Register(TypeBuilder<CabViewWhileShown>& t);
  const char* typeName() const override { return "CabViewWhileShown"; }
  void OnEnable() override;
  void OnDisable() override;
};

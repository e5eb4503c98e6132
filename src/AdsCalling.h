#pragma once
// Shows the bottom-left rectangle banner while its object is active.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class AdsCalling : public Behaviour {
 public:
  static void Register(TypeBuilder<AdsCalling>& t);
  void OnEnable() override;
  void OnDisable() override;
};

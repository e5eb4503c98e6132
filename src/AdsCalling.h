#pragma once
// Shows the bottom-left rectangle banner while its object is active.
#include "platform/Engine.h"

class AdsCalling : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

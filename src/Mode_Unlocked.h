#pragma once
// The lock badge of mode 2 (its child 0), shown while fewer than three levels are open.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class Mode_Unlocked : public Behaviour {
 public:
  static void Register(TypeBuilder<Mode_Unlocked>& t);
  void Start() override;
};

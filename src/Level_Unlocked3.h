#pragma once
// A level button: its object's name is its level number; child 2 carries the status text
// and child 3 is the lock overlay. Reads the unlock state once per menu visit.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class Level_Unlocked3 : public Behaviour {
 public:
  static void Register(TypeBuilder<Level_Unlocked3>& t);
  int levelnums = 0;
  void Start() override;
};

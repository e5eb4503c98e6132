#pragma once
// Level intro of two camera shots, then the truck is handed over at a fixed spot.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class L3levls : public Behaviour {
 public:
  static void Register(TypeBuilder<L3levls>& t);
  Ref<GameObject> cam1;
  Ref<GameObject> cam2;
  std::vector<Ref<GameObject>> dummytruck;  // display trucks, by truck number
  bool movingLeft = false;                  // placement flag
  Ref<GameObject> rcccamm;
  Ref<GameObject> rccvas;
  Ref<GameObject> skipButton;

  void Start() override;
  void SkipCutScene();

 private:
  Routine l3delay();
  void ChangeDirection22222();
};

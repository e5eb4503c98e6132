#pragma once
// Level intro of the first-time tutorial level: one animated camera shot, then the
// third-person view; skippable with an interstitial.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class controlLevel1 : public Behaviour {
 public:
  static void Register(TypeBuilder<controlLevel1>& t);
  Ref<GameObject> camanimation1;
  Ref<GameObject> thirdperson;
  Ref<GameObject> skipButton;

  void Start() override;
  void SkipCutScene();

 private:
  Routine delay1();
};

#pragma once
// Level intro: one animated camera shot, then the third-person view.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class l2cam : public Behaviour {
 public:
  static void Register(TypeBuilder<l2cam>& t);
  Ref<GameObject> camanimation1;
  Ref<GameObject> thirdperson;

  void Start() override;
  // Ends the shot at once; the intro routine runs on and finds the view already handed over.
  void SkipCutScene();

 private:
  Routine delay1();
};

#pragma once
// Level intro: one animated camera shot, then the third-person view.
#include "platform/Engine.h"

class newl6 : public Behaviour {
 public:
  static void Register(TypeBuilder<newl6>& t);
  Ref<GameObject> camanim;
  Ref<GameObject> thirdpersoin;

  void Start() override;
  void SkipCutScene();

 private:
  Routine delalalla();
};

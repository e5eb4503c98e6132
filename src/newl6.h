#pragma once
// Level intro: one animated camera shot, then the third-person view.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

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

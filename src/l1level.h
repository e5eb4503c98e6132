#pragma once
// Loading point with a two-stage fade: wood is loaded and the truck handed over.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

class l1level : public Behaviour {
 public:
  static void Register(TypeBuilder<l1level>& t);
  Ref<GameObject> fadin;
  Ref<GameObject> rcccam;
  Ref<GameObject> joystcikoff;
  Ref<GameObject> woodinground;
  std::vector<Ref<GameObject>> dummytruck;  // display trucks, by truck number
  Ref<GameObject> woodintruck1;
  Ref<GameObject> woodintruck2;
  Ref<GameObject> woodintruck3;
  Ref<GameObject> cube;
  Ref<GameObject> canvas;
  Ref<GameObject> STARTINGOBJ;
  bool movingLeft = false;  // placement flag

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine delayfirst();
  void ChangeDirection();
};

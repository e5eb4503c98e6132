#pragma once
// Loading point: after a fade the display truck is swapped for the drivable one.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

class L2Script : public Behaviour {
 public:
  static void Register(TypeBuilder<L2Script>& t);
  Ref<GameObject> fadin;
  Ref<GameObject> joystcikoff;
  Ref<GameObject> rcccams;
  Ref<GameObject> rcccanvas;
  std::vector<Ref<GameObject>> dummytruck;  // display trucks, by truck number
  bool movingLeft = false;                  // placement flag
  Ref<GameObject> cube;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine delayfirst();
  void ChangeDirection22();
};

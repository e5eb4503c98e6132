#pragma once
// Loading point of the animal level: after a fade the truck is handed over with the
// animal that matches the truck.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

class lslsl : public Behaviour {
 public:
  static void Register(TypeBuilder<lslsl>& t);
  Ref<GameObject> fadins;
  Ref<GameObject> startpoint;
  Ref<GameObject> mycube;
  Ref<GameObject> Tp2;
  std::vector<Ref<GameObject>> dummytruck2222;  // display trucks, by truck number
  Ref<GameObject> rcccm;
  Ref<GameObject> animal4;
  Ref<GameObject> rcccv;
  bool movingLeft111 = false;  // placement flag
  Ref<GameObject> animal1;     // cargo of truck 0
  Ref<GameObject> animal22;    // cargo of truck 1
  Ref<GameObject> animal3;     // cargo of truck 2
  Ref<GameObject> redCow;      // hidden when truck 0 takes animal1

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine djdjd22();
  void ChangeDirection22222222();
};

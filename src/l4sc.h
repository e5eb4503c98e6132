#pragma once
// Level intro of one camera shot with a figure, then the truck is handed over with bags.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class l4sc : public Behaviour {
 public:
  static void Register(TypeBuilder<l4sc>& t);
  Ref<GameObject> cammm1;
  Ref<GameObject> man;
  Ref<GameObject> rcccam;
  Ref<GameObject> rcccvns;
  std::vector<Ref<GameObject>> dummytruck;  // display trucks, by truck number
  bool movingLeft = false;                  // placement flag
  Ref<GameObject> bagsintruck1;
  Ref<GameObject> bagsintruck2;
  Ref<GameObject> bagsintruck3;
  Ref<GameObject> skipButton;

  void Start() override;
  void SkipCutScene();

 private:
  Routine dkkdkdk();
  void handOver();
  void ChangeDirection22222222();
};

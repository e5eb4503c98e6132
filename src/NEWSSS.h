#pragma once
// Level intro of two camera shots with a figure and a fade, then the truck is handed over
// with bottles and the job instruction is typed.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class NEWSSS : public Behaviour {
 public:
  static void Register(TypeBuilder<NEWSSS>& t);
  Ref<GameObject> cam1;
  Ref<GameObject> cam2;
  Ref<GameObject> man;
  Ref<GameObject> fadin;
  Ref<GameObject> rccm;
  Ref<GameObject> rccc;
  std::vector<Ref<GameObject>> dummytruck1;  // display trucks, by truck number
  bool movingLeft1 = false;                  // placement flag
  Ref<GameObject> botleintruck1;
  Ref<GameObject> botleintruck2;
  Ref<GameObject> botleintruck3;
  Ref<GameObject> skipButton;

  void Start() override;
  // Hands over at once; leaves skipButton to the scene.
  void SkipCutScene();

 private:
  Routine jdkieike();
  void ChangeDirection22222222();
};

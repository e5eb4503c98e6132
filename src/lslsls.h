#pragma once
// Loading point that logs every arrival and, for the player, swaps the teleport points.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

class lslsls : public Behaviour {
 public:
  static void Register(TypeBuilder<lslsls>& t);
  std::vector<Ref<GameObject>> dummytruck2222;  // display trucks, by truck number
  Ref<GameObject> fadin;
  Ref<GameObject> mycube;
  Ref<GameObject> TP1;
  Ref<GameObject> TP2;
  Ref<GameObject> Ani1;
  Ref<GameObject> sndcube;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine djdjd();
};

#pragma once
// While the player stands in the zone, one object is shown and two others hidden.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

class playerwithcar : public Behaviour {
 public:
  static void Register(TypeBuilder<playerwithcar>& t);
  Ref<GameObject> viewandsleect;  // shown while the player is inside
  Ref<GameObject> dumy1;          // hidden while the player is inside
  Ref<GameObject> dum2;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void showInside(bool inside);
};

#pragma once
// Stunt level: an intro shot, and a loading point that swaps the display car for the
// driving camera and controls (no truck swap, placement or cargo).
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

class stunt1 : public Behaviour {
 public:
  static void Register(TypeBuilder<stunt1>& t);
  Ref<GameObject> animcam;
  Ref<GameObject> thirdperson;
  Ref<GameObject> fadin;
  Ref<GameObject> rcccamera;
  Ref<GameObject> rcccanvas;
  Ref<GameObject> dumydogecar;
  Ref<GameObject> dogecar;  // optional: without it, allcube is shown instead
  Ref<GameObject> allcube;
  Ref<GameObject> cube;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  // Also stops a running loading-point routine.
  void SkipCutScene();

 private:
  Routine sdelay1();
  Routine stuntonedelay();
};

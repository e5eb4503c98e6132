#pragma once
// A second, simpler finish and fail reactor.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

class controlsa : public Behaviour {
 public:
  static void Register(TypeBuilder<controlsa>& t);
  Ref<GameObject> cam;       // finish camera
  Ref<GameObject> partocal;  // finish effect

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  Routine hdhdhdely();
};

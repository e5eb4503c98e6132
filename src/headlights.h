#pragma once
// Up and down arrows brighten or dim a headlight within a range.
#include "platform/core/Engine.h"
#include "platform/core/Light.h"
#include "platform/core/Registry.h"

class headlights : public Behaviour {
 public:
  static void Register(TypeBuilder<headlights>& t);
  Ref<Light> headlight;
  float maxIntensity = 2;
  float minIntensity = 0.5f;

  void Update() override;
  void IncreaseIntensity();
  void DecreaseIntensity();
};

#pragma once
// Watches the driven truck for a first-time hint. The hint (up when the level begins, or the
// watch does nothing) goes away once the truck drives off. `whileDriving` is shown while the
// truck is being driven and hidden once, with the hint away, the truck has stood still for
// `stillSeconds`; a component on it can bring the hint back. Only a truck the player can
// drive counts: live, not frozen, with time running (not paused, not failed).
#include "platform/core/GameObject.h"

class StandStillWatch : public Behaviour {
 public:
  static void Register(TypeBuilder<StandStillWatch>& t);
  const char* typeName() const override { return "StandStillWatch"; }

  Ref<GameObject> hint;
  Ref<GameObject> whileDriving;
  float stillSeconds = 8.0f;  // scaled seconds standing before `whileDriving` is hidden
  float movingKmh = 4.0f;     // at or above this the truck is driving

  void Start() override;
  void Update() override;
  float stillFor() const { return still_; }

 private:
  bool armed_ = false;
  float still_ = 0;
};

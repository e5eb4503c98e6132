#pragma once
// Reacts to the zones the player's truck drives into: cargo pick-up, the two finish
// zones and water.
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"

class controlTruck : public Behaviour {
 public:
  static void Register(TypeBuilder<controlTruck>& t);
  Ref<GameObject> truckman;   // figure shown during the finish sequence
  Ref<GameObject> camera1;    // finish camera
  Ref<GameObject> man1;       // shown when the finish sequence ends
  Ref<GameObject> myplayer;   // moved by ChangeDirection
  Ref<GameObject> particals;  // finish effect
  Ref<GameObject> fadin;      // fade cover while cargo is taken on
  Ref<GameObject> truckfood;  // the cargo on the truck
  Ref<GameObject> startpint;  // the pick-up point marker
  Ref<GameObject> endcam;     // second finish camera
  Ref<GameObject> camend;     // camera of the second finish zone
  bool movingLeft = false;    // turn and move myplayer after loading

  void OnTriggerEnter(Collider& other) override;
  void ChangeDirection();

 private:
  Routine completedelay();
  Routine completedelay2();
  Routine com2del();
};

#pragma once
#include <cmath>

// Appearance components besides meshes: goal markers for zones and the lamps of vehicles.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

// A pick-up, finish or fail volume seen as a goal: a glowing ring on the ground under the
// object and, with `arrow`, a lit arrow bobbing above it. Never a box around the camera.
class ZoneMarker : public Component {
 public:
  static void Register(TypeBuilder<ZoneMarker>& t);
  const char* typeName() const override { return "ZoneMarker"; }
  Color color{0.2f, 0.9f, 0.3f, 1};
  Vector2 size;       // footprint in metres (x, z); zero: the object's box collider's
  bool arrow = true;
  bool visible = true;  // false: the zone works but shows nothing
  // Set while playing, not from the file: how much of the arrow shows, 1 (all) to 0 (none),
  // as the one heading there comes near; and whether the objective stage that leads there
  // is done, which puts the whole marker away.
  float fade = 1;
  bool reached = false;
};

// When a vehicle lamp glows: always, or from the state of the truck it is mounted on.
// Headlight: as bright as the Light on its parent object (the headlights' lenses).
enum class LampRole { Always, Brake, Reverse, IndicatorLeft, IndicatorRight, Headlight };

// What a vehicle's brake and reverse lamps show: the vehicle writes it after each physics
// step, on its own object; the lamps below that object read it (the renderer never asks the
// vehicle itself).
class LampSignals : public Component {
 public:
  static void Register(TypeBuilder<LampSignals>& t);
  const char* typeName() const override { return "LampSignals"; }
  bool braking = false;
  bool reversing = false;
};

// A small glowing lens on a vehicle (brake, reverse, indicator lights), lit from the
// LampSignals above it in the hierarchy. Headlights are Light components; they light the road.
class Lamp : public Component {
 public:
  static void Register(TypeBuilder<Lamp>& t);
  const char* typeName() const override { return "Lamp"; }
  LampRole role = LampRole::Always;
  Color color{1, 0.1f, 0.05f, 1};
  Vector3 size{0.3f, 0.2f, 0.05f};
  // Indicators: they blink while this dashboard arrow is hidden (the HUD hides it to indicate).
  Ref<GameObject> dashboardArrow;
  // The indicators' beat, about 1.5 times a second: the lenses and the window's dashboard
  // arrows use this one so that they blink together.
  static bool blinkLit(float seconds) { return std::fmod(seconds, 0.66f) < 0.36f; }
};

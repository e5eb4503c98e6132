#pragma once
// One truck's figures: what makes the three trucks drive differently, in one place that
// every scene can include (scenes/trucks.json). A TruckController whose `figures` refers to
// one takes these figures when it goes live; the garage reads them to show the player.
#include <string>
#include <vector>

#include "platform/core/Component.h"

class TruckFigures : public Component {
 public:
  static void Register(TypeBuilder<TruckFigures>& t);
  TruckFigures() = default;
  TruckFigures(const TruckFigures&) = default;
  ~TruckFigures() override;
  const char* typeName() const override { return "TruckFigures"; }

  std::string label;              // shown to the player
  float mass = 8000.0f;           // kg
  float engineForce = 15500.0f;   // N at the wheels, full throttle, low speed
  float enginePowerKw = 330.0f;   // the force falls off above power / speed
  float brakeForce = 48000.0f;    // N over all wheels
  float topSpeedKmh = 110.0f;
  float wheelFriction = 1.2f;     // tyre grip
  float maxSteerAngle = 35.0f;    // degrees at the front wheels, at a standstill

  // For the garage: grip as a share of the best tyre figure (0..1).
  float gripRating() const { return wheelFriction / 1.6f; }

  // The live figures on the object of that name, or nullptr.
  static TruckFigures* find(const std::string& objectName);
  // All live figures, in the order they went live.
  static std::vector<TruckFigures*> all();

  void onWorldActiveChanged(bool active) override;
};

#pragma once
// Garage read-out of the truck on display: its name and its figures (top speed, power,
// grip). The scene gives the display objects and, in the same order, each one's figures;
// the first display object that is active is the one shown. The texts are rewritten only
// when the shown truck changes.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"
#include "platform/vehicle/TruckFigures.h"

class TruckFiguresReadout : public Behaviour {
 public:
  static void Register(TypeBuilder<TruckFiguresReadout>& t);
  const char* typeName() const override { return "TruckFiguresReadout"; }

  std::vector<Ref<GameObject>> trucks;        // display objects, garage order
  std::vector<Ref<TruckFigures>> figures;     // figures of trucks[i]
  Ref<Text> nameText;
  Ref<Text> figuresText;

  // "Top speed 118 km/h  Power 400 kW  Grip 84%"
  static std::string describe(const TruckFigures& f);
  // Index of the first active display object, or -1.
  int shownIndex() const;
  void Update() override;

 private:
  int shown_ = -1;
};

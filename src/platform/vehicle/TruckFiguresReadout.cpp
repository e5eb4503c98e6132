/*
 * Looks each frame for the first truck object that is switched on and writes the figures at the
 * same index into two texts, touching them only when that index changes.
 */
#include "platform/vehicle/TruckFiguresReadout.h"

#include <cmath>

#include "platform/core/Registry.h"

std::string TruckFiguresReadout::describe(const TruckFigures& f) {
  auto whole = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
  // A wheelFriction of 1.2 rates 0.75 and reads as "Grip 75%".
  return "Top speed " + whole(f.topSpeedKmh) + " km/h  Power " + whole(f.enginePowerKw) + " kW  Grip " +
         whole(f.gripRating() * 100.0f) + "%";
}

int TruckFiguresReadout::shownIndex() const {
  for (size_t i = 0; i < trucks.size(); ++i)
    if (GameObject* t = trucks[i].get(); t && t->activeSelf()) return static_cast<int>(i);
  return -1;
}

void TruckFiguresReadout::Update() {
  int index = shownIndex();
  if (index == shown_) return;
  shown_ = index;
  // The two lists are matched by position. No truck shown, a shorter figures list or an empty
  // reference gives null, which blanks both texts.
  TruckFigures* f = index >= 0 && index < static_cast<int>(figures.size()) ? figures[index].get() : nullptr;
  if (nameText) nameText->text = f ? f->label : "";
  if (figuresText) figuresText->text = f ? describe(*f) : "";
}

void TruckFiguresReadout::Register(TypeBuilder<TruckFiguresReadout>& t) {
  t.field("trucks", &TruckFiguresReadout::trucks);
  t.field("figures", &TruckFiguresReadout::figures);
  t.field("nameText", &TruckFiguresReadout::nameText);
  t.field("figuresText", &TruckFiguresReadout::figuresText);
}
static const TypeRegistration<TruckFiguresReadout> reg("TruckFiguresReadout");

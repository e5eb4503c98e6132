#pragma once
// Puts its object on the screen or takes it off while leaving it active: off the screen,
// the object and what it holds are neither drawn nor pressed by a tap, yet their scripts
// run on and a playtest can still press them. For controls that must stay live out of
// sight: a folded music player whose playlist keeps playing, or the one of two buttons in
// the same place that is not in use now (View and Close view).
#include "platform/core/GameObject.h"

class OnScreenSwitch : public Component {
 public:
  static void Register(TypeBuilder<OnScreenSwitch>& t);
  const char* typeName() const override { return "OnScreenSwitch"; }
  bool onScreen = true;
  void Show() { onScreen = true; }
  void Hide() { onScreen = false; }
  void Toggle() { onScreen = !onScreen; }
  // The object is taken off the screen by its own switch (what it holds goes with it).
  static bool offScreen(const GameObject& go);
};

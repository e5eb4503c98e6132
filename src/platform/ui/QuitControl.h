#pragma once
// Marks a control that closes the app (an Exit button): its object is hidden where the app
// cannot close itself, as in a browser, where a page is closed by the player, not by itself.
#include "platform/core/GameObject.h"

class QuitControl : public Behaviour {
 public:
  static void Register(TypeBuilder<QuitControl>& t);
  const char* typeName() const override { return "QuitControl"; }
  void Awake() override;
};

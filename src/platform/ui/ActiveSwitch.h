#pragma once
// Shows or hides its own object from a button or slider listener (close buttons of
// message panels and the like), as scene content wires it.
#include "platform/core/GameObject.h"

class ActiveSwitch : public Component {
 public:
  static void Register(TypeBuilder<ActiveSwitch>& t);
  const char* typeName() const override { return "ActiveSwitch"; }
  void SetActive(bool active) { gameObject().SetActive(active); }
  void Show() { SetActive(true); }
  void Hide() { SetActive(false); }
};

#pragma once
// Listener lists of buttons and sliders: calls set in the scene file (target component,
// registered method, optional fixed argument) followed by listeners added in code.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Data.h"

struct ListenerCall {
  Ref<Component> target;
  std::string method;
  Value arg;  // monostate: no fixed argument (a slider passes its value)
};

class ListenerList {
 public:
  std::vector<ListenerCall> calls;
  void AddListener(std::function<void(const Value&)> fn) { runtime_.push_back(std::move(fn)); }
  void AddListener(std::function<void()> fn) {
    runtime_.push_back([f = std::move(fn)](const Value&) { f(); });
  }
  void RemoveAllListeners() { runtime_.clear(); }
  // Runs every listener in order; dynamicArg goes to calls without a fixed argument.
  void Invoke(const Value& dynamicArg = {}) const;
  size_t size() const { return calls.size() + runtime_.size(); }

 private:
  std::vector<std::function<void(const Value&)>> runtime_;
};

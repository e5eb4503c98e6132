#include "platform/core/ProcessState.h"

#include <vector>

namespace {
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace

void ProcessState::add(std::function<void()> reset) { resets().push_back(std::move(reset)); }
void ProcessState::resetAll() {
  for (auto& r : resets()) r();
}

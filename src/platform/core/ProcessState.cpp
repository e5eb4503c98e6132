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
  // By index and on a copy: a reset may register another (a list made on first use).
  for (size_t i = 0; i < resets().size(); ++i) {
    std::function<void()> reset = resets()[i];
    reset();
  }
}

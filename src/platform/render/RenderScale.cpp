#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

float RenderScale::clampRequest(float scale) {
  if (!(scale > 0)) return 0;
  return std::clamp(scale, kMin, kMax);
}

RenderScale::RenderScale(float automaticStart) : auto_(std::clamp(automaticStart, kMin, kMax)) {
  window_.reserve(kWindow);
}

void RenderScale::fix(float scale) {
  fixed_ = clampRequest(scale);
  window_.clear();
}

void RenderScale::addFrame(double ms) {
  if (!automatic() || !std::isfinite(ms) || ms < 0) return;
  window_.push_back(ms);
  if (window_.size() < static_cast<size_t>(kWindow)) return;
  std::nth_element(window_.begin(), window_.begin() + kWindow / 2, window_.end());
  double median = window_[kWindow / 2];
  window_.clear();
  // Over the budget by more than timer noise: smaller. Well under it, with room for the
  // dearer frame a step up draws: larger.
  if (median > kBudgetMs * 1.15) auto_ = std::max(kMin, auto_ - kStep);
  else if (median < kBudgetMs * 0.55) auto_ = std::min(kMax, auto_ + kStep);
}

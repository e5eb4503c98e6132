#pragma once
// The browser's first choice of render scale: a browser says little about the device under
// it, so the first frames that draw the world are timed, and the scale whose pixels fit the
// frame budget is taken from their median (a pass costs about its pixel count, the square
// of the scale). Frames in which the world is not drawn (the loading screen) do not count.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/RenderScale.h"

class ScaleProbe {
 public:
  static constexpr int kSkip = 3;     // first world frames left out (uploads, shader builds)
  static constexpr int kFrames = 8;   // world frames timed
  static constexpr double kBudgetMs = 1000.0 / 30;

  // The scale for frames of `medianMs` drawn at `scale`, in the scale's steps, rounded down.
  static float pick(double medianMs, float scale) {
    if (!(medianMs > 0)) return RenderScale::kMax;
    double fit = scale * std::sqrt(kBudgetMs / medianMs);
    double steps = std::floor((fit - RenderScale::kMin) / RenderScale::kStep + 1e-6);
    return std::clamp(RenderScale::kMin + static_cast<float>(steps) * RenderScale::kStep, RenderScale::kMin,
                      RenderScale::kMax);
  }

  // One frame: its milliseconds and whether it drew the world at `scale`. The chosen scale
  // once the probe has seen enough (returned once), else 0.
  float add(double frameMs, bool drewWorld, float scale) {
    if (done_ || !drewWorld) return 0;
    if (++worldFrames_ <= kSkip) return 0;
    ms_.push_back(frameMs);
    if (static_cast<int>(ms_.size()) < kFrames) return 0;
    done_ = true;
    std::nth_element(ms_.begin(), ms_.begin() + kFrames / 2, ms_.end());
    return pick(ms_[kFrames / 2], scale);
  }
  bool done() const { return done_; }
  // Chosen otherwise (a setting): nothing to probe.
  void stop() { done_ = true; }

 private:
  std::vector<double> ms_;
  int worldFrames_ = 0;
  bool done_ = false;
};

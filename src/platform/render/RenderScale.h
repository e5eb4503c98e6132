#pragma once
// The share of the frame's width and height the 3D pass is drawn at. Fixed by a setting, or
// automatic: it starts where the device class suggests (low on a software renderer) and then
// follows the measured frame times, a step down when frames run over the budget, a step up
// when they have plenty to spare, judged on the median of a window of frames so that a
// single slow frame (a load, a first upload) moves nothing.
#include <vector>

class RenderScale {
 public:
  static constexpr float kMin = 0.5f, kMax = 1.0f, kStep = 0.125f;
  static constexpr int kWindow = 60;          // frames judged together
  static constexpr double kBudgetMs = 1000.0 / 60;

  // The automatic start: low on a software renderer, full elsewhere.
  static float startFor(bool softwareRenderer) { return softwareRenderer ? kMin : kMax; }
  // Clamps a requested scale to what is offered (0: automatic).
  static float clampRequest(float scale);

  explicit RenderScale(float automaticStart = kMax);
  // A fixed scale (clamped to kMin..kMax), or 0 for automatic from the current value.
  void fix(float scale);
  bool automatic() const { return fixed_ <= 0; }
  float value() const { return automatic() ? auto_ : fixed_; }
  // One frame's time from the start of its work to the end of its swap.
  void addFrame(double ms);

 private:
  float auto_;
  float fixed_ = 0;
  std::vector<double> window_;
};

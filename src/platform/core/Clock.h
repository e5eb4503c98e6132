#pragma once
// The engine's clocks. A frame advances them by its real duration: `deltaTime` is that
// duration capped at 1/3 s (a hitch or a minimised window cannot drain a level timer or pile
// up physics steps) times the time scale; `time` sums it; `realtimeSinceStartup` sums real
// time and keeps running while the app is in the background. Double precision throughout,
// so long waits do not drift.
#include <algorithm>
#include <cstdint>

class Clock {
 public:
  static constexpr double kFixedStep = 0.02;     // scaled seconds per fixed step
  static constexpr double kMaxScaledFrame = 1.0 / 3.0;
  static constexpr double kEpsilon = 1e-6;       // float noise allowance when comparing clocks
  // Whether a clock (or a sum of frame times) at `now` has reached `due`: sums of frame
  // lengths land a hair off a whole duration, so within kEpsilon counts as reached. Every
  // "has the time come" question asks this.
  static constexpr bool reached(double now, double due) { return now + kEpsilon >= due; }

  double time() const { return time_; }
  double realtimeSinceStartup() const { return realtime_; }
  double deltaTime() const { return deltaTime_; }
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double timeScale() const { return timeScale_; }
  void setTimeScale(double s) { timeScale_ = s < 0 ? 0 : s; }
  int64_t frameCount() const { return frameCount_; }

  // A new frame of real duration dt.
  void advance(double dt) {
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    realtime_ += dt;
    deltaTime_ = std::min(dt, kMaxScaledFrame) * timeScale_;
    time_ += deltaTime_;
  }
  // Real time passing with no frames (the app in the background).
  void advanceRealTimeWithoutFrames(double seconds) { realtime_ += seconds; }
  // The fixed steps this frame's scaled time completes (none while time stands still).
  int takeFixedSteps() {
    if (deltaTime_ <= 0) return 0;
    fixedAccumulator_ += deltaTime_;
    int steps = 0;
    while (reached(fixedAccumulator_, kFixedStep)) {
      fixedAccumulator_ -= kFixedStep;
      ++steps;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    return steps;
  }

 private:
  double time_ = 0, realtime_ = 0;
  double deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  double fixedAccumulator_ = 0;
  int64_t frameCount_ = 0;
};

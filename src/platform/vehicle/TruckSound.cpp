/*
 * Synthesises the truck's sound sample by sample from three voices: engine, tyre squeal and thud.
 * The last state given to set() supplies targets that the loop in addSamples glides towards, while
 * impact() restarts the thud's clock. Phases and levels live in members, so the wave runs on
 * unbroken from one buffer to the next.
 */
#include "platform/vehicle/TruckSound.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTau = 6.283185307179586;
}

float TruckSound::noise() {
  // The multiplication wraps at 32 bits on purpose; the top 24 bits are then scaled to -1 up to
  // just below 1.
  noise_ = noise_ * 1664525u + 1013904223u;
  return static_cast<float>(noise_ >> 8) / 8388608.0f - 1.0f;
}

void TruckSound::impact(float strength) {
  // A strength of 4 gives 0.5; 8 or more gives full loudness.
  float loud = std::clamp(strength / 8.0f, 0.15f, 1.0f);
  if (thudTime_ < 0.08 && loud <= thud_) return;  // one thud per knock
  thud_ = loud;
  thudTime_ = 0;
}

void TruckSound::addSamples(float* out, size_t n, int rate) {
  if (rate <= 0) return;
  const State& s = state_;
  float wantLevel = s.audible ? 0.07f + 0.13f * s.throttle + 0.03f * (s.rpm - 700) / 1900 : 0.0f;
  float wantSqueal = s.audible ? std::clamp((s.slip - 0.15f) / 0.6f, 0.0f, 1.0f) : 0.0f;
  // Parameters glide over a few milliseconds so that a step's change never clicks.
  float glide = 1.0f - std::exp(-1.0f / (0.03f * rate));
  double dt = 1.0 / rate;
  for (size_t i = 0; i < n; ++i) {
    level_ += (wantLevel - level_) * glide;
    pitchRpm_ += (s.rpm - pitchRpm_) * glide;
    squeal_ += (wantSqueal - squeal_) * glide;
    // Six cylinders, four strokes: three firings per turn of the crank.
    double f = pitchRpm_ / 60.0 * 3;
    phase_ = std::fmod(phase_ + f * dt, 1.0);
    double saw = phase_ * 2 - 1, body = std::sin(phase_ * kTau), sub = std::sin(phase_ * kTau * 0.5);
    lowpass_ += (noise() - lowpass_) * 0.08f;  // the rumble of the exhaust
    double engine = level_ * (0.35 * saw + 0.45 * body + 0.3 * sub + 0.25 * lowpass_ * s.throttle);
    double tyres = 0;
    if (squeal_ > 1e-4f) {
      // The pitch wavers between 890 and 1010 Hz.
      squealPhase_ = std::fmod(squealPhase_ + (950 + 60 * std::sin(clock_ * 7)) * dt, 1.0);
      tyres = squeal_ * 0.12 * (std::sin(squealPhase_ * kTau) + 0.4 * noise());
    }
    double knock = 0;
    if (thudTime_ < 0.6) {
      double env = std::exp(-thudTime_ * 9);
      knock = thud_ * 0.5 * env * (std::sin(thudTime_ * kTau * 52) + 0.5 * noise() * std::exp(-thudTime_ * 40));
    }
    thudTime_ += dt;
    clock_ += dt;
    // Added, not assigned, so that what the buffer already holds is kept.
    out[i] += static_cast<float>(engine + tyres + knock);
  }
}

#include "platform/vehicle/TruckSound.h"

#include <algorithm>
#include <cmath>

#include "platform/vehicle/Gearbox.h"

namespace {
constexpr double kTau = 6.283185307179586;
constexpr float kIdle = Gearbox::kIdleRpm, kRange = Gearbox::kMaxRpm - Gearbox::kIdleRpm;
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
  // Loudness: a floor the idle and a coasting truck keep, a little more with the revs, and
  // the throttle's load on top, so full throttle stands well clear of the idle.
  float revs = std::clamp((s.rpm - kIdle) / kRange, 0.0f, 1.0f);
  float wantLevel = s.audible ? 0.065f + 0.03f * revs + 0.09f * s.throttle * (0.7f + 0.3f * revs) : 0.0f;
  float wantSqueal = s.audible ? std::clamp((s.slip - 0.15f) / 0.6f, 0.0f, 1.0f) : 0.0f;
  // Parameters glide over a few milliseconds so that a step's change never clicks; the
  // load a little slower, as a diesel takes it up.
  float glide = 1.0f - std::exp(-1.0f / (0.03f * rate));
  float loadGlide = 1.0f - std::exp(-1.0f / (0.08f * rate));
  double dt = 1.0 / rate;
  for (size_t i = 0; i < n; ++i) {
    level_ += (wantLevel - level_) * glide;
    pitchRpm_ += (s.rpm - pitchRpm_) * glide;
    load_ += (s.throttle - load_) * loadGlide;
    squeal_ += (wantSqueal - squeal_) * glide;
    float pitchRevs = std::clamp((pitchRpm_ - kIdle) / kRange, 0.0f, 1.0f);
    // Six cylinders, four strokes: three firings per turn of the crank.
    double f = pitchRpm_ / 60.0 * 3;
    phase_ += f * dt;
    if (phase_ >= 1.0) {
      phase_ -= 1.0;
      // Each firing rings the block and the exhaust; under load no two are quite alike.
      ringTime_ = 0;
      ringPhase_ = 0;
      firing_ = 0.85f + std::fabs(noise()) * (0.1f + 0.3f * load_);
    }
    double saw = phase_ * 2 - 1, body = std::sin(phase_ * kTau), sub = std::sin(phase_ * kTau * 0.5);
    // The ring: a resonance that climbs with load and revs and dies away before the next
    // firing, faster when coasting (the lighter note).
    double ringHz = 190 + 150 * load_ + 90 * pitchRevs;
    double ringDecay = 60 - 25 * load_;
    ringPhase_ = std::fmod(ringPhase_ + ringHz * dt, 1.0);
    double ring = firing_ * std::exp(-ringTime_ * ringDecay) * std::sin(ringPhase_ * kTau);
    ringTime_ += dt;
    lowpass_ += (noise() - lowpass_) * 0.08f;  // the rumble of the exhaust
    double engine = level_ * (0.3 * body + 0.2 * saw + 0.15 * sub + (1.0 + 0.2 * load_) * ring +
                              0.25 * lowpass_ * (0.15 + load_));
    double tyres = 0;
    if (squeal_ > 1e-4f) {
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
    out[i] += static_cast<float>(engine + tyres + knock);
  }
}

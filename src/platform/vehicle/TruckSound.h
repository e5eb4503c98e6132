#pragma once
// The driven truck's sound, made as it plays: a diesel note whose pitch follows the
// engine speed, a squeal while the tyres slide and a thud for each hard knock. The engine
// is heard at every speed: a steady chug at idle, a lighter, smoother note when the truck
// coasts off the throttle, and a louder, rougher one rising with the revs under throttle.
// Each firing rings a resonance a few hundred hertz up, so the note carries on small
// speakers whose range starts well above a diesel's 35 Hz idle. The truck sets what it
// does each physics step; the mixer pulls the samples.
#include <cstdint>

#include "platform/audio/SoundSource.h"

class TruckSound : public SoundSource {
 public:
  struct State {
    bool audible = false;  // the driven truck, in a running game
    float rpm = 700;
    float throttle = 0;    // 0..1
    float slip = 0;        // 0..1, how hard the tyres slide
  };
  void set(const State& s) { state_ = s; }
  // A knock at that speed change (m/s): a thud, louder the harder.
  void impact(float strength);
  void addSamples(float* out, size_t n, int rate) override;

 private:
  State state_;
  double phase_ = 0, squealPhase_ = 0, thudTime_ = 1e9, clock_ = 0;
  double ringTime_ = 1e9, ringPhase_ = 0;  // since the last firing; the resonance's phase
  float level_ = 0, pitchRpm_ = 700, load_ = 0, squeal_ = 0, thud_ = 0;
  float lowpass_ = 0, firing_ = 1;  // exhaust rumble; this firing's strength
  uint32_t noise_ = 12345;
  float noise();
};

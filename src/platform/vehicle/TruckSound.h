#pragma once
// The driven truck's sound, made as it plays: a diesel note whose pitch follows the
// engine speed and whose loudness follows the throttle, a squeal while the tyres slide and
// a thud for each hard knock. The truck sets what it does each physics step; the mixer
// pulls the samples.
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
  float level_ = 0, pitchRpm_ = 700, squeal_ = 0, thud_ = 0;
  float lowpass_ = 0;
  uint32_t noise_ = 12345;
  float noise();
};

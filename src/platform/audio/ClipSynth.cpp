/*
 * Turns a seed into a short tune: tempo, key and starting note are drawn first, then a melody step
 * for each eighth note, over a bass on every second one. Notes are summed in a double buffer and
 * scaled to a common peak at the end. The order of the random draws is part of the result: adding,
 * dropping or moving one changes the tunes of existing seeds.
 */
#include "platform/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
// splitmix64: small, fast and good enough to pick notes.
struct Rng {
  uint64_t s;
  uint64_t next() {
    uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // n must be above 0; the result is 0..n-1.
  int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
};

constexpr int kPentatonic[] = {0, 2, 4, 7, 9};  // semitones above the root

// Degree 7 is octave 1, step 2, so 12 + 4 = 16 semitones above the root. A negative degree would
// index outside the table.
double noteHz(double rootHz, int degree) {
  int octave = degree / 5, step = degree % 5;
  return rootHz * std::pow(2.0, octave + kPentatonic[step] / 12.0);
}

// A plucked tone: quick attack, exponential decay, a touch of the second harmonic.
double tone(double hz, double t, double decay) {
  double env = std::min(1.0, t / 0.005) * std::exp(-t * decay);
  double w = 2 * std::numbers::pi * hz * t;
  return env * (std::sin(w) + 0.3 * std::sin(2 * w));
}
}  // namespace

void ClipSynth::render(AudioClip& clip, uint64_t seed, float seconds) {
  if (clip.frequency <= 0) clip.frequency = 22050;
  const int rate = clip.frequency;
  const size_t count = static_cast<size_t>(std::max(0.0, std::round(double(seconds) * rate)));
  clip.samples.assign(count, 0.0f);
  // Taken from the rounded sample count, so that length and samples agree.
  clip.length = static_cast<float>(double(count) / rate);
  if (count == 0) return;

  Rng rng{seed};
  const double bpm = 96 + rng.below(49);                       // 96..144
  const double rootHz = 220.0 * std::pow(2.0, rng.below(12) / 12.0);
  const double eighth = 30.0 / bpm;                            // seconds per eighth note
  // At 120 bpm and 22050 Hz an eighth is 0.25 s, or 5512 samples.
  const size_t noteLen = static_cast<size_t>(eighth * rate);
  int degree = 5 + rng.below(5);

  std::vector<double> mix(count, 0.0);
  for (size_t start = 0, i = 0; start < count; start += noteLen, ++i) {
    // The melody walks the scale by small steps, with an occasional rest.
    degree = std::clamp(degree + rng.below(5) - 2, 0, 12);
    bool rest = rng.below(8) == 0;
    double hz = noteHz(rootHz, degree);
    // Eight eighths on the root, then eight on degree 3, seven semitones higher.
    double bassHz = noteHz(rootHz / 2, (i / 8) % 2 == 0 ? 0 : 3);
    size_t ring = std::min(count, start + noteLen * 2);  // notes ring into the next one
    for (size_t k = start; k < ring; ++k) {
      double t = double(k - start) / rate;
      if (!rest) mix[k] += 0.5 * tone(hz, t, 6.0);
      if (i % 2 == 0) mix[k] += 0.35 * tone(bassHz, t, 3.0);
    }
  }
  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::abs(v));
  // Overlapping notes can add up past 1, so the loudest sample is brought to 0.8. Silence gets a
  // gain of 0 instead of a division by zero.
  const double gain = peak > 0 ? 0.8 / peak : 0;
  for (size_t k = 0; k < count; ++k) clip.samples[k] = static_cast<float>(mix[k] * gain);
}

std::shared_ptr<AudioClip> ClipSynth::make(const std::string& name, uint64_t seed, float seconds, int frequency) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->frequency = frequency;
  render(*c, seed, seconds);
  return c;
}

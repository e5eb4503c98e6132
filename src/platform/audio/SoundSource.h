#pragma once
// A sound made as it plays (an engine, tyres, wind): the desktop mixer asks every
// registered source for its samples each time it mixes, after the clips of the audio
// sources, and scales them by the game's sound volume. Register while the source should
// be heard; a source leaves the list when it is destroyed.
#include <cstddef>
#include <vector>

class SoundSource {
 public:
  SoundSource() = default;
  SoundSource(const SoundSource&) {}  // a copy starts unregistered
  SoundSource& operator=(const SoundSource&) { return *this; }
  virtual ~SoundSource();

  // Adds n mono samples at `rate` Hz to out (mixed in, not overwritten), covering the
  // next n / rate seconds. Keep the sum of a source within about -0.5..0.5.
  virtual void addSamples(float* out, size_t n, int rate) = 0;

  static void add(SoundSource& source);
  static void remove(SoundSource& source);
  static const std::vector<SoundSource*>& all();
};

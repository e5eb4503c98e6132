#pragma once
// Short music clips made in code until the game has sound files of its own: a seeded
// melody on a pentatonic scale over a bass line. The same seed always gives the same clip;
// different seeds give different tempo, key and tune.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Assets.h"

struct ClipSynth {
  // Fills clip's samples (mono, clip.frequency) with `seconds` of music and sets its length.
  static void render(AudioClip& clip, uint64_t seed, float seconds);
  static std::shared_ptr<AudioClip> make(const std::string& name, uint64_t seed, float seconds,
                                         int frequency = 22050);
};

#pragma once
// Sound output for the desktop window: mixes what the audio sources play (music, clicks,
// horn, the characters) and the registered sound sources (SoundSource: the truck's engine
// and tyres, ambience), and queues it to the sound device. A clip without samples whose scene
// entry declares a made sound (AudioClip::Made) gets it, made once per sound and length.
// Runs on the main thread, once per frame after the audio step.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Assets.h"

class Mixer {
 public:
  ~Mixer();
  // Opens the sound device (SDL's dummy driver when there is none); "" or what failed.
  std::string open();
  void close();
  bool isOpen() const { return device_ != 0; }
  // Mixes dt real seconds of sound and queues it.
  void mix(double dt);
  // Mixes dt seconds of what plays now into out, as mix() would queue it (no device needed).
  void render(double dt, std::vector<float>& out);
  int rate() const { return rate_; }
  // Loudness of the sound sources, 1 = normal (the game's sound-volume setting).
  void setSoundVolume(float v) { soundVolume_ = v < 0 ? 0 : v; }
  // Loudness of everything, 0 to 1 (the player's master volume).
  void setMasterVolume(float v) { masterVolume_ = v < 0 ? 0 : v > 1 ? 1 : v; }

 private:
  const std::vector<float>& samplesOf(const AudioClip& clip);
  void renderSamples(size_t n, double dt, std::vector<float>& out);
  uint32_t device_ = 0;
  int rate_ = 44100;
  double carry_ = 0;  // fractional output samples not yet produced
  float soundVolume_ = 1;
  float masterVolume_ = 1;
  std::vector<float> buffer_, madeBuffer_;
  std::map<std::pair<AudioClip::Made, float>, std::vector<float>> made_;  // by sound and length
};

/*
 * Turns the positions kept by the audio sources into samples. Each frame mix() works out how many
 * samples the elapsed time is worth, renderSamples adds up the part of each audible clip that was
 * passed in that time, then the registered sound sources, and the result is queued to SDL. It must
 * run after the audio step, because a source's position is taken as the end of the span. render()
 * shares the mixing but needs no device and leaves the queue and the carried fraction alone.
 */
#include "platform/audio/Mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"

namespace {

// The short sound a clip declares (AudioClip::Made), `length` seconds of it (4 at most).
std::vector<float> makeSound(AudioClip::Made made, float length, int rate) {
  // At least one sample, so that a length of 0 still gives a buffer that is not empty.
  int count = std::max(1, static_cast<int>(std::min(length, 4.0f) * rate));
  std::vector<float> out(count);
  uint32_t noise = 22222;
  for (int i = 0; i < count; ++i) {
    // env falls in a straight line from 1 at the first sample to almost 0 at the last, so sounds
    // scaled by it end without a click.
    double t = static_cast<double>(i) / rate, env = 1.0 - static_cast<double>(i) / count;
    double v = 0;
    switch (made) {
      case AudioClip::Made::Horn:
        v = (std::fmod(t * 349, 1.0) < 0.5 ? 0.3 : -0.3) + (std::fmod(t * 440, 1.0) < 0.5 ? 0.25 : -0.25);
        // Full loudness until the last eighth of the sound, where env * 8 drops below 1 and fades
        // it out.
        v *= std::min(1.0, env * 8);
        break;
      case AudioClip::Made::Click: v = std::sin(t * 2 * M_PI * 1800) * std::exp(-t * 60) * 0.6; break;
      case AudioClip::Made::Chime: v = std::sin(t * 2 * M_PI * (t < 0.08 ? 988 : 1319)) * env * 0.4; break;
      case AudioClip::Made::Hum: {
        // Unsigned overflow wraps by definition, and the fixed start value makes the hiss the same
        // each time.
        noise = noise * 1664525u + 1013904223u;
        double hum = std::sin(t * 2 * M_PI * 220) * 0.25;
        // The upper 23 bits divided by 2^23 give 0 to just under 1, so the hiss stays within 0.05
        // either side of the hum.
        v = (hum + ((noise >> 9) / 8388608.0 - 0.5) * 0.1) * env;
        break;
      }
      case AudioClip::Made::None: break;
    }
    out[i] = static_cast<float>(v);
  }
  return out;
}

// Adds the part of a clip between clip times a and b (seconds) to out, stretched over it.
void addSpan(std::vector<float>& out, const std::vector<float>& s, int clipRate, double a, double b, bool loop,
             float gain) {
  if (s.empty() || gain <= 0) return;
  double len = static_cast<double>(s.size()) / clipRate;
  size_t n = out.size();
  for (size_t i = 0; i < n; ++i) {
    double t = a + (b - a) * (static_cast<double>(i) / n);
    // A span can begin before 0 when the loop has just wrapped: with a 2 s clip, -0.01 becomes
    // 1.99. The inner fmod keeps the sign, so len is added before the second one.
    if (loop) t = std::fmod(std::fmod(t, len) + len, len);
    if (t < 0 || t >= len) continue;
    double x = t * clipRate;
    size_t k = static_cast<size_t>(x);
    double f = x - k;
    // Interpolates between neighbouring samples. After the last one a loop blends into its first
    // sample, anything else into silence.
    float v0 = s[k], v1 = k + 1 < s.size() ? s[k + 1] : (loop ? s[0] : 0.0f);
    out[i] += gain * static_cast<float>(v0 + (v1 - v0) * f);
  }
}

}  // namespace

Mixer::~Mixer() { close(); }

std::string Mixer::open() {
  if (device_) return "";
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    // Set before the retry because SDL reads the variable when the audio subsystem starts.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string("no sound: ") + SDL_GetError();
  }
  SDL_AudioSpec want{}, have{};
  want.freq = rate_;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    // No sound device (a test machine): the dummy driver keeps the same paths running.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) return std::string("no sound device: ") + SDL_GetError();
  }
  SDL_PauseAudioDevice(device_, 0);
  return "";
}

void Mixer::close() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The reference stays valid as more sounds are made, since a std::map does not move its entries.
// Clips sharing a sound and length share one buffer, made at the output rate.
const std::vector<float>& Mixer::samplesOf(const AudioClip& clip) {
  if (!clip.samples.empty() || clip.made == AudioClip::Made::None) return clip.samples;
  const std::pair<AudioClip::Made, float> key{clip.made, clip.length};
  auto it = made_.find(key);
  if (it == made_.end()) it = made_.emplace(key, makeSound(clip.made, clip.length, rate_)).first;
  return it->second;
}

void Mixer::mix(double dt) {
  if (!device_ || dt <= 0) return;
  // Carries the fraction over so that no time is lost: at 44100 Hz a frame of 1/64 s is worth
  // 689.0625 samples, so 689 are made and every sixteenth frame makes one more.
  carry_ += dt * rate_;
  size_t n = static_cast<size_t>(carry_);
  carry_ -= static_cast<double>(n);
  if (n == 0) return;
  // Faster-than-real-time runs (benchmarks, screenshots) would pile sound up: keep ~0.2 s queued.
  if (SDL_GetQueuedAudioSize(device_) > static_cast<uint32_t>(rate_ * sizeof(float) / 5)) return;
  renderSamples(n, dt, buffer_);
  SDL_QueueAudio(device_, buffer_.data(), static_cast<uint32_t>(n * sizeof(float)));
}

void Mixer::render(double dt, std::vector<float>& out) {
  renderSamples(static_cast<size_t>(std::max(0.0, dt) * rate_ + 0.5), dt, out);
}

void Mixer::renderSamples(size_t n, double dt, std::vector<float>& out) {
  out.assign(n, 0.0f);
  if (n == 0) return;
  for (AudioSource* s : AudioSource::all()) {
    if (!s || !s->enabled || s->mute || !s->gameObject().activeInHierarchy()) continue;
    if (AudioClip* c = s->clip.get(); c && s->isPlaying()) {
      const auto& smp = samplesOf(*c);
      int r = c->samples.empty() ? rate_ : c->frequency;
      // The audio step has already moved the source, so this frame's sound lies behind it. At
      // pitch 2 a 0.02 s frame covers 0.04 s of the clip, which addSpan squeezes into the same n
      // samples.
      double end = s->time(), start = end - dt * s->pitch;
      addSpan(out, smp, r, start, end, s->loop, s->volume);
    }
    s->forEachOneShot([&](AudioClip& c, double pos, float vol) {
      const auto& smp = samplesOf(c);
      addSpan(out, smp, c.samples.empty() ? rate_ : c.frequency, pos - dt, pos, false, vol * s->volume);
    });
  }
  // Sounds made as they play (the truck, the world's ambience), at the sound volume.
  if (soundVolume_ > 0 && !SoundSource::all().empty()) {
    madeBuffer_.assign(n, 0.0f);
    // Walks a copy of the list, so a source registering or leaving inside addSamples does not
    // upset the loop.
    for (SoundSource* src : std::vector<SoundSource*>(SoundSource::all())) src->addSamples(madeBuffer_.data(), n, rate_);
    for (size_t i = 0; i < n; ++i) out[i] += madeBuffer_[i] * soundVolume_;
  }
  // Clamped after the sum, as several loud sources together can pass the -1 to 1 range of float
  // audio.
  for (float& v : out) v = std::clamp(v * masterVolume_, -1.0f, 1.0f);
}

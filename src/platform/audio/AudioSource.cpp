/*
 * Keeps time for the clips being played but makes no sound itself. A source joins one process-wide
 * list when its object becomes active in the world; playing, pausing and stopping only change its
 * flags and position, and advanceAll then moves the listed sources forward once per frame. The
 * mixer reads the positions afterwards, as the end of the stretch to be heard. The last part
 * builds audio clips from the "clips" entries of scene files and refuses malformed ones with a
 * reason.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/ClipSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace {
// Never destroyed: a source may be destroyed during process teardown after this table.
std::vector<AudioSource*>& live() {
  static auto* v = new std::vector<AudioSource*>();
  return *v;
}
}  // namespace

// Copies the settings only: the copy starts stopped at position 0, with no one-shots and a play
// count of 0, and is not listed until it becomes active itself.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip(o.clip), volume(o.volume), pitch(o.pitch), loop(o.loop), playOnAwake(o.playOnAwake),
      mute(o.mute), enabled(o.enabled) {}

// The list holds raw pointers, so a source has to leave it before its memory goes.
AudioSource::~AudioSource() {
  auto& v = live();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

const std::vector<AudioSource*>& AudioSource::all() { return live(); }

void AudioSource::onWorldActiveChanged(bool active) {
  auto& v = live();
  if (active) {
    // A source listed twice would advance twice per frame and be mixed twice.
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
    if (playOnAwake && enabled) Play();
  } else {
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // The place in the clip is given up: becoming active again starts the sound only through
    // playOnAwake, and then from the beginning.
    playing_ = false;
    oneShots_.clear();
  }
}

// Restarts from the beginning even when already playing or paused. The call is counted even when
// there is no clip.
void AudioSource::Play() {
  ++playCount_;
  if (!clip) { playing_ = false; return; }
  playing_ = true;
  paused_ = false;
  position_ = 0;
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
  ++playCount_;
  if (!c) return;
  // Each call adds an entry of its own, so a clip can overlap itself. Pause and Stop leave these
  // running.
  oneShots_.push_back({Ref<AudioClip>(c), 0.0, volumeScale});
}

void AudioSource::Pause() { if (playing_) paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }
void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  position_ = 0;
}

// Playing sources advance at the end of every frame, before the sound output mixes.
static const FrameSystem audioPlayback(FramePhase::Audio, [](double dt) { AudioSource::advanceAll(dt); });

void AudioSource::advanceAll(double dt) {
  for (AudioSource* s : live()) {
    // Mute is not looked at here, so a muted source keeps moving and is heard further on once
    // unmuted.
    if (s->playing_ && !s->paused_) {
      s->position_ += dt * s->pitch;
      AudioClip* c = s->clip.get();
      double len = c ? c->length : 0;
      if (!c || s->position_ >= len) {
        // The overshoot is kept so that a loop stays in time: a 2 s clip at 1.99 s, moved by 0.02
        // s, goes on at 0.01 s. A length of 0 stops even a looping source, since fmod by zero
        // gives NaN.
        if (s->loop && len > 0) s->position_ = std::fmod(s->position_, len);
        else { s->playing_ = false; s->position_ = 0; }
      }
    }
    auto& shots = s->oneShots_;
    // Pitch does not apply to one-shots; the mixer steps back by the same unscaled dt.
    for (auto& o : shots) o.position += dt;
    shots.erase(std::remove_if(shots.begin(), shots.end(),
                               [](const OneShot& o) { return !o.clip || o.position >= o.clip->length; }),
                shots.end());
  }
}

void AudioSource::Register(TypeBuilder<AudioSource>& t) {
  t.field("clip", &AudioSource::clip);
  t.field("volume", &AudioSource::volume);
  t.field("pitch", &AudioSource::pitch);
  t.field("loop", &AudioSource::loop);
  t.field("playOnAwake", &AudioSource::playOnAwake);
  t.field("mute", &AudioSource::mute);
  t.field("enabled", &AudioSource::enabled);
  // Buttons and sliders in scene files can start and stop a sound.
  t.method("Play", static_cast<void (AudioSource::*)()>(&AudioSource::Play));
  t.method("Stop", &AudioSource::Stop);
  t.method("Pause", &AudioSource::Pause);
  t.method("UnPause", &AudioSource::UnPause);
}
static const TypeRegistration<AudioSource> regAudio("AudioSource");

// "clips": {"name": "Beep", "length": 0.5} (timed only, silent), {"name": "horn", "length": 1.2,
// "sound": "horn"} for a short sound the mixer makes (horn, click, chime or hum), or
// {"name": "Track1", "length": 6, "synth": 3} for music made in code from a seed.
static const AssetKindRegistration clips({"clips", [](const std::string& name, const Data& entry, LoadContext&,
                                                      AssetKind::Refusal& refusal) -> std::shared_ptr<Object> {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  // Ten minutes at most: a synthesised clip holds every sample of its length.
  constexpr double kMaxClipSeconds = 600;
  const Data* length = entry.find("length");
  // Negating the accepted range refuses NaN as well, which fails both comparisons.
  if (!length || !length->isNumber() || !(length->asNumber() >= 0 && length->asNumber() <= kMaxClipSeconds)) {
    refusal = {"length", "expected a length in seconds from 0 to 600"};
    return nullptr;
  }
  c->length = static_cast<float>(length->asNumber());
  if (const Data* seed = entry.find("synth")) {
    if (!seed->isInt() || seed->asInt() < 0) {
      refusal = {"synth", "expected a seed (a whole number from 0)"};
      return nullptr;
    }
    ClipSynth::render(*c, static_cast<uint64_t>(seed->asInt()), c->length);
  }
  if (const Data* sound = entry.find("sound")) {
    static const std::pair<const char*, AudioClip::Made> kMade[] = {
        {"horn", AudioClip::Made::Horn}, {"click", AudioClip::Made::Click},
        {"chime", AudioClip::Made::Chime}, {"hum", AudioClip::Made::Hum}};
    for (auto& [n, m] : kMade)
      if (sound->isString() && sound->asString() == n) c->made = m;
    // Still None when the value is not a string or names no sound in the table.
    if (c->made == AudioClip::Made::None) {
      refusal = {"sound", "expected \"horn\", \"click\", \"chime\" or \"hum\""};
      return nullptr;
    }
    // Relies on "synth" having been rendered above: samples present here mean that both keys were
    // given.
    if (!c->samples.empty()) {
      refusal = {"sound", "a clip is either made by the mixer (\"sound\") or synthesised (\"synth\"), not both"};
      return nullptr;
    }
  }
  return c;
}});

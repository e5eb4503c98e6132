/*
 * Plays a list of clips round and round through an AudioSource that Start adds to this object.
 * Update watches for the end of a track and calls PlayNextClip, while NextTrack and PreviousTrack
 * move the index themselves and play through PlayCurrentTrack. Volume changes pass through
 * SetVolume, which updates the source and the store together.
 */
#include "musicmen.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Debug.h"
#include "platform/store/SaveSchema.h"

namespace {
// Shortest decimal text that reads back as the same float: 0.5 -> "0.5", 1 -> "1".
std::string decimal(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating null, so the end of the text comes from r.ptr.
  return std::string(buf, r.ptr);
}
}  // namespace

void musicmen::Start() {
  audioSourceVolume = gameObject().AddComponent<AudioSource>();
  AudioSource* source = audioSourceVolume.get();
  source->loop = false;
  source->volume = Volume;
  PlayNextClip();
  if (Slider* slider = volumeSlider.get()) {
    source->volume = slider->value();
    // The listener holds a Ref and checks it on each call, so it does nothing once the component
    // no longer resolves. Values that are not a double are ignored.
    slider->onValueChanged.AddListener([self = Ref<musicmen>(this)](const Value& v) {
      if (auto* m = self.get())
        if (auto* d = std::get_if<double>(&v)) m->SetVolume(static_cast<float>(*d));
    });
    // The source and the slider are given the same 0.5, so they agree from the start.
    source->volume = 0.5f;
    slider->setValue(0.5f);
  } else {
    source->volume = 0.5f;
  }
}

void musicmen::Update() {
  AudioSource* source = audioSourceVolume.get();
  // Without the isPaused check, a silent source during a pause could be taken for a finished
  // track.
  if (source && !source->isPlaying() && !isPaused) PlayNextClip();
}

bool musicmen::hasTracks() {
  if (!musicTracks.empty()) return true;
  if (!warnedEmpty_) Debug::LogWarning("musicmen: the playlist is empty; no music plays");
  warnedEmpty_ = true;
  return false;
}

void musicmen::PlayNextClip() {
  AudioSource* source = audioSourceVolume.get();
  if (!source || !hasTracks()) return;
  const int count = static_cast<int>(musicTracks.size());
  // A scene may set the index outside the playlist; it then starts from the first track.
  if (currentTrackIndex < 0 || currentTrackIndex >= count) currentTrackIndex = 0;
  source->clip = musicTracks[currentTrackIndex];
  source->Play();
  // Advances after the clip is taken and wraps: with 3 tracks, index 2 is followed by 0.
  currentTrackIndex = (currentTrackIndex + 1) % count;
}

// Plays the track at the index without moving it, and does nothing if the index is outside the
// playlist.
void musicmen::PlayCurrentTrack() {
  AudioSource* source = audioSourceVolume.get();
  if (!source || currentTrackIndex < 0 || currentTrackIndex >= static_cast<int>(musicTracks.size())) return;
  source->clip = musicTracks[currentTrackIndex];
  source->Play();
}

void musicmen::NextTrack() {
  if (!hasTracks()) return;
  const int count = static_cast<int>(musicTracks.size());
  // C++ remainders keep the sign, so count is added for a negative index: with 3 tracks, -3 gives
  // -2, then 1.
  currentTrackIndex = ((currentTrackIndex + 1) % count + count) % count;
  PlayCurrentTrack();
}

void musicmen::PreviousTrack() {
  if (!hasTracks()) return;
  const int count = static_cast<int>(musicTracks.size());
  // Adding count first lets index 0 step back to the last track: with 3 tracks, (0 + 3 - 1) % 3 is
  // 2.
  currentTrackIndex = ((currentTrackIndex + count - 1) % count + count) % count;
  PlayCurrentTrack();
}

void musicmen::TogglePause() {
  AudioSource* source = audioSourceVolume.get();
  if (isPaused) {
    if (source) source->UnPause();
    isPaused = false;
    if (pusebtn) pusebtn->SetActive(false);
  } else {
    if (source) source->Pause();
    isPaused = true;
    if (pusebtn) pusebtn->SetActive(true);
  }
}

void musicmen::SetVolume(float newVolume) {
  // Clamped first, so the source, the store and the log all get the same value; 1.3 becomes 1.
  Volume = std::clamp(newVolume, 0.0f, 1.0f);
  if (AudioSource* source = audioSourceVolume.get()) source->volume = Volume;
  Save::audioSourceVolume.set(Volume);
  Debug::Log("Volume set to: " + decimal(Volume));
}

void musicmen::SetSound(float newSound) {
  Sound = std::clamp(newSound, 0.0f, 1.0f);
  Debug::Log("Sound set to: " + decimal(Sound));
}

void musicmen::Register(TypeBuilder<musicmen>& t) {
  t.field("musicTracks", &musicmen::musicTracks);
  t.field("audioSourceVolume", &musicmen::audioSourceVolume);
  t.field("currentTrackIndex", &musicmen::currentTrackIndex);
  t.field("volumeSlider", &musicmen::volumeSlider);
  t.field("soundSlider", &musicmen::soundSlider);
  t.field("pusebtn", &musicmen::pusebtn);
  t.field("isPaused", &musicmen::isPaused);
  t.field("Volume", &musicmen::Volume);
  t.field("Sound", &musicmen::Sound);
  t.method("NextTrack", &musicmen::NextTrack);
  t.method("PreviousTrack", &musicmen::PreviousTrack);
  t.method("TogglePause", &musicmen::TogglePause);
  t.method("SetVolume", &musicmen::SetVolume);
  t.method("SetSound", &musicmen::SetSound);
}
static const TypeRegistration<musicmen> reg("musicmen");

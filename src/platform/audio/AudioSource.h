#pragma once
// Audio sources play clips in real time (not scaled time): a source stops playing once
// its clip's length has elapsed unless it loops. The desktop frontend mixes what plays.
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"

class AudioSource : public Component {
 public:
  static void Register(TypeBuilder<AudioSource>& t);
  AudioSource() = default;
  AudioSource(const AudioSource& o);
  ~AudioSource() override;
  const char* typeName() const override { return "AudioSource"; }

  Ref<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
  bool enabled = true;

  void Play();
  void PlayOneShot(AudioClip* c, float volumeScale = 1.0f);
  void PlayOneShot() { PlayOneShot(clip.get()); }
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const { return playing_ && !paused_; }
  float time() const { return static_cast<float>(position_); }
  int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }
  int playCount() const { return playCount_; }  // Play and PlayOneShot calls so far
  // One-shots still sounding: f(clip, seconds played, volume scale) (the desktop mixer).
  template <class F> void forEachOneShot(F&& f) const {
    for (auto& o : oneShots_)
      if (AudioClip* c = o.clip.get()) f(*c, o.position, o.volume);
  }

  // Advances every live source by dt real seconds (the engine's audio step).
  static void advanceAll(double dt);
  static const std::vector<AudioSource*>& all();

  void onWorldActiveChanged(bool active) override;

 private:
  bool playing_ = false, paused_ = false;
  double position_ = 0;
  int playCount_ = 0;
  struct OneShot { Ref<AudioClip> clip; double position; float volume; };
  std::vector<OneShot> oneShots_;
};

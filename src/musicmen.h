#pragma once
// The background-music playlist player: plays the tracks one after another, with next,
// previous and pause controls and a music volume slider.
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Widgets.h"

class musicmen : public Behaviour {
 public:
  static void Register(TypeBuilder<musicmen>& t);
  std::vector<Ref<AudioClip>> musicTracks;
  Ref<AudioSource> audioSourceVolume;  // created at start
  int currentTrackIndex = 0;           // after an automatic advance: the track that plays next
  Ref<Slider> volumeSlider;
  Ref<Slider> soundSlider;  // kept for the scene; the player never reads it
  Ref<GameObject> pusebtn;  // shown while paused
  bool isPaused = false;
  float Volume = 1;
  float Sound = 1;

  void Start() override;
  void Update() override;
  void NextTrack();
  void PreviousTrack();
  void TogglePause();
  void SetVolume(float newVolume);
  void SetSound(float newSound);

 private:
  void PlayNextClip();
  void PlayCurrentTrack();
  // An empty playlist plays nothing; says so once instead of every frame.
  bool hasTracks();
  bool warnedEmpty_ = false;
};

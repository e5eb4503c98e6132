#pragma once
// Two volume sliders, each driving one audio source and remembered in the store
// (Save::VolumeLevel and Save::VolumeLevels).
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/store/SaveSchema.h"
#include "platform/ui/Widgets.h"

class musiconoff : public Behaviour {
 public:
  static void Register(TypeBuilder<musiconoff>& t);
  Ref<Slider> volumeSlider;
  Ref<AudioSource> audioSource;
  Ref<Slider> volumeSlider2;
  Ref<AudioSource> audioSource2;
  void Start() override;

 private:
  void OnVolumeChanged(float volume);
  void OnVolumeChanged2(float volume2);
  // Gives the slider its saved value, the source the slider's value, then listens.
  void bind(Slider* slider, AudioSource* source, const SaveKey<float>& key, void (musiconoff::*listener)(float));
};

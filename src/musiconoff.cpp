/*
 * Ties two sliders to two audio sources and two saved volumes, with one helper, bind, setting up
 * each pair. After that, a slider change goes to its own source and is saved at once.
 */
#include "musiconoff.h"

void musiconoff::Start() {
  bind(volumeSlider.get(), audioSource.get(), Save::VolumeLevel, &musiconoff::OnVolumeChanged);
  bind(volumeSlider2.get(), audioSource2.get(), Save::VolumeLevels, &musiconoff::OnVolumeChanged2);
}

void musiconoff::bind(Slider* slider, AudioSource* source, const SaveKey<float>& key, void (musiconoff::*listener)(float)) {
  // Without a slider the source keeps its own volume; without a source the slider is still
  // restored and saved.
  if (!slider) return;
  // Set before the listener is added, so restoring the value does not write it back through that
  // listener.
  slider->setValue(key.get());
  if (source) source->volume = slider->value();
  slider->onValueChanged.AddListener([self = Ref<musiconoff>(this), listener](const Value& v) {
    if (auto* m = self.get())
      if (auto* d = std::get_if<double>(&v)) (m->*listener)(static_cast<float>(*d));
  });
}

void musiconoff::OnVolumeChanged(float volume) {
  if (audioSource) audioSource->volume = volume;
  Save::VolumeLevel.set(volume);
}

void musiconoff::OnVolumeChanged2(float volume2) {
  if (audioSource2) audioSource2->volume = volume2;
  Save::VolumeLevels.set(volume2);
}

void musiconoff::Register(TypeBuilder<musiconoff>& t) {
  t.field("volumeSlider", &musiconoff::volumeSlider);
  t.field("audioSource", &musiconoff::audioSource);
  t.field("volumeSlider2", &musiconoff::volumeSlider2);
  t.field("audioSource2", &musiconoff::audioSource2);
}
static const TypeRegistration<musiconoff> reg("musiconoff");

/*
 * One bind call per slider sets up its pair at start, and afterwards each slider move goes through
 * its own listener to the source and the store. The keys in the listeners must match those passed
 * to bind in Start, or a saved volume would not be found again.
 */
#include "musiconoff.h"

void musiconoff::Start() {
  bind(volumeSlider.get(), audioSource.get(), "VolumeLevel", &musiconoff::OnVolumeChanged);
  bind(volumeSlider2.get(), audioSource2.get(), "VolumeLevels", &musiconoff::OnVolumeChanged2);
}

void musiconoff::bind(Slider* slider, AudioSource* source, const char* key, void (musiconoff::*listener)(float)) {
  if (!slider) return;
  // 0.5 is used when nothing has been saved yet.
  slider->setValue(PlayerPrefs::GetFloat(key, 0.5f));
  if (source) source->volume = slider->value();
  // Added last, so restoring the saved value does not reach the listener and write the store.
  slider->onValueChanged.AddListener([self = Ref<musiconoff>(this), listener](const Value& v) {
    if (auto* m = self.get())
      if (auto* d = std::get_if<double>(&v)) (m->*listener)(static_cast<float>(*d));
  });
}

void musiconoff::OnVolumeChanged(float volume) {
  if (audioSource) audioSource->volume = volume;
  PlayerPrefs::SetFloat("VolumeLevel", volume);
}

void musiconoff::OnVolumeChanged2(float volume2) {
  if (audioSource2) audioSource2->volume = volume2;
  PlayerPrefs::SetFloat("VolumeLevels", volume2);
}

void musiconoff::Register(TypeBuilder<musiconoff>& t) {
  t.field("volumeSlider", &musiconoff::volumeSlider);
  t.field("audioSource", &musiconoff::audioSource);
  t.field("volumeSlider2", &musiconoff::volumeSlider2);
  t.field("audioSource2", &musiconoff::audioSource2);
}
static const TypeRegistration<musiconoff> reg("musiconoff");

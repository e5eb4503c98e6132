#pragma once
// The sound of a place, made as it plays: wind, birdsong, lapping water and a harbour's
// rumble, each at its own level (0 silent .. 1 full). Heard while the object is active in
// the world (a level's surroundings), at the game's sound volume.
#include <cstdint>

#include "platform/audio/SoundSource.h"
#include "platform/core/Component.h"

class AmbientSound : public Component {
 public:
  static void Register(TypeBuilder<AmbientSound>& t);
  const char* typeName() const override { return "AmbientSound"; }
  float wind = 0.5f, birds = 0, water = 0, port = 0;
  float volume = 0.35f;

  void onWorldActiveChanged(bool active) override;

  // The synthesis, apart from the component so that it can be heard and tested alone.
  struct Synth : SoundSource {
    const AmbientSound* owner = nullptr;
    void addSamples(float* out, size_t n, int rate) override;
    uint32_t seed = 2463534242u;
    float windLow = 0, windBand = 0, waterLow = 0, portLow = 0;
    double time = 0, chirpAt = 0.5, chirpEnd = 0, chirpPhase = 0, clankAt = 3;
    float chirpPitch = 3000, chirpLength = 0.1f, clank = 0;
    float noise();
  };

 private:
  Synth synth_;
};

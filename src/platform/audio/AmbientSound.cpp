/*
 * Mixes wind, birds, water and port sound sample by sample into a buffer it is handed. Activation
 * in the world puts the component's synth on the SoundSource list and deactivation takes it off.
 * The synth reads the levels through its owner pointer as it runs, so a changed level is heard in
 * the next block. Filters, clock and random state live in the synth, so a block carries on where
 * the last one ended.
 */
#include "platform/audio/AmbientSound.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"

void AmbientSound::Register(TypeBuilder<AmbientSound>& t) {
  t.field("wind", &AmbientSound::wind);
  t.field("birds", &AmbientSound::birds);
  t.field("water", &AmbientSound::water);
  t.field("port", &AmbientSound::port);
  t.field("volume", &AmbientSound::volume);
}
static const TypeRegistration<AmbientSound> reg("AmbientSound");

void AmbientSound::onWorldActiveChanged(bool active) {
  // Set before the synth is added: addSamples writes nothing while owner is null.
  synth_.owner = this;
  if (active) SoundSource::add(synth_);
  else SoundSource::remove(synth_);
}

float AmbientSound::Synth::noise() {
  // A xorshift step; from a zero seed it would stay at zero forever. The result lies in -1..1: a
  // seed of 2147483648 gives 0.
  seed ^= seed << 13;
  seed ^= seed >> 17;
  seed ^= seed << 5;
  return static_cast<float>(seed) / 2147483648.0f - 1.0f;
}

// Wind: low-passed noise swelling in slow gusts. Birds: short rising and falling whistles
// at random moments. Water: deeper noise lapping at a couple of seconds' beat. Port: a
// low hum with a metal clank now and then.
void AmbientSound::Synth::addSamples(float* out, size_t n, int rate) {
  if (!owner || rate <= 0) return;
  const AmbientSound& a = *owner;
  const double dt = 1.0 / rate;
  const float twoPi = 6.2831853f;
  for (size_t i = 0; i < n; ++i, time += dt) {
    float t = static_cast<float>(time), w = noise();
    windLow += (w - windLow) * 0.02f;
    windBand += (windLow - windBand) * 0.2f;
    float gust = 0.55f + 0.45f * std::sin(t * 0.37f) * std::sin(t * 0.11f + 1.3f);
    float s = a.wind * (windLow - windBand) * 6.0f * gust;
    waterLow += (w - waterLow) * 0.06f;
    s += a.water * waterLow * 1.6f * (0.6f + 0.4f * std::sin(t * 2.4f) * std::sin(t * 0.9f));
    portLow += (w - portLow) * 0.004f;
    s += a.port * (0.5f * std::sin(twoPi * 55 * t) * 0.12f + portLow * 2.0f);
    if (a.port > 0 && time >= clankAt) {
      clank = 1;
      // The noise term is scaled to 0..1, so the next clank comes 2.5 to 6.5 s later.
      clankAt = time + 2.5 + 4.0 * (noise() * 0.5 + 0.5);
    }
    clank *= 0.9993f;
    s += a.port * clank * 0.25f * std::sin(twoPi * 420 * t) * std::sin(twoPi * 613 * t);
    if (a.birds > 0 && time >= chirpAt) {  // a new whistle
      chirpLength = 0.08f + 0.1f * (noise() * 0.5f + 0.5f);
      chirpEnd = time + chirpLength;
      chirpPitch = 2600 + 1400 * (noise() * 0.5f + 0.5f);
      chirpAt = time + 0.15 + 1.6 * (noise() * 0.5 + 0.5);
    }
    if (time < chirpEnd) {
      float left = static_cast<float>(chirpEnd - time);
      chirpPhase += dt * (chirpPitch + 900 * std::sin(left * 60));
      // Fades in and out over 25 ms each, so that a whistle does not click.
      float env = std::min(1.0f, left * 40) * std::min(1.0f, (chirpLength - left) * 40);
      s += a.birds * 0.18f * std::max(0.0f, env) * std::sin(twoPi * static_cast<float>(chirpPhase));
    }
    out[i] += s * a.volume;
  }
}

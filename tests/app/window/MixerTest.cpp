// What the sound output mixes: the playing sources at their volume, muted and stopped
// ones silent, one-shots on top, and a made-up sound for clips without samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/serialize/SceneLoader.h"

namespace {

const char* kScene = R"({
  "assets": {"clips": [{"name": "Track", "length": 2, "synth": 3}, {"name": "horn", "length": 1.2, "sound": "horn"},
                        {"name": "timer", "length": 1.2}]},
  "objects": [{"name": "Music", "components": [{"type": "AudioSource", "clip": "Track", "loop": true}]},
              {"name": "Horn", "components": [{"type": "AudioSource", "clip": "horn"}]},
              {"name": "Timer", "components": [{"type": "AudioSource", "clip": "timer"}]}]})";

float peak(const std::vector<float>& v) {
  float m = 0;
  for (float x : v) m = std::max(m, std::fabs(x));
  return m;
}

TEST(MixerTest, SourcesAtTheirVolumeAndMadeUpSoundsForEmptyClips) {
  Engine::reset();
  Engine& e = Engine::get();
  e.setBuildScenes({{"sound", "sound"}});
  e.setSceneBuilder([](const std::string&, Scene& into) { return SceneLoader::loadText(kScene, "sound.json", into); });
  ASSERT_EQ(e.loadSceneNow(0), "");
  auto* music = GameObject::Find("/Music")->GetComponent<AudioSource>();
  auto* horn = GameObject::Find("/Horn")->GetComponent<AudioSource>();
  Mixer mixer;
  std::vector<float> out;
  auto mixNow = [&] {  // the same sixtieth of a second again
    mixer.render(1.0 / 60, out);
    EXPECT_EQ(out.size(), static_cast<size_t>(mixer.rate() / 60));
    return peak(out);
  };
  auto loudness = [&] {
    e.runFrame(1.0 / 60);
    return mixNow();
  };

  EXPECT_EQ(loudness(), 0.0f) << "nothing plays yet";
  music->Play();
  music->volume = 1;
  float full = 0;
  for (int i = 0; i < 30 && full < 0.05f; ++i) full = loudness();
  ASSERT_GT(full, 0.05f);
  music->volume = 0.5f;
  EXPECT_NEAR(mixNow(), full / 2, 1e-4f);
  music->mute = true;
  EXPECT_EQ(loudness(), 0.0f);
  music->mute = false;
  music->Stop();
  EXPECT_EQ(loudness(), 0.0f);

  horn->PlayOneShot();  // the horn clip has no samples: the mixer makes the sound it declares
  EXPECT_GT(loudness(), 0.05f);
  horn->volume = 0;
  EXPECT_EQ(loudness(), 0.0f);
  // A clip that declares no sound is only timed, whatever it is called.
  auto* timer = GameObject::Find("/Timer")->GetComponent<AudioSource>();
  timer->Play();
  EXPECT_EQ(loudness(), 0.0f);
  EXPECT_TRUE(timer->isPlaying());
  Engine::reset();
}

// A steady tone at a fixed level.
class Tone : public SoundSource {
 public:
  explicit Tone(float level) : level_(level) {}
  void addSamples(float* out, size_t n, int) override {
    for (size_t i = 0; i < n; ++i) out[i] += (i % 2 ? level_ : -level_);
  }

 private:
  float level_;
};

TEST(MixerTest, RegisteredSoundSourcesPlayAtTheSoundVolumeUntilTheyLeave) {
  Engine::reset();
  Mixer mixer;
  std::vector<float> out;
  auto mixed = [&] {
    mixer.render(1.0 / 60, out);
    return peak(out);
  };
  Tone low(0.1f), high(0.2f);
  EXPECT_EQ(mixed(), 0.0f);
  SoundSource::add(low);
  SoundSource::add(low);  // once only
  EXPECT_NEAR(mixed(), 0.1f, 1e-6f);
  SoundSource::add(high);
  EXPECT_NEAR(mixed(), 0.3f, 1e-6f) << "sources add up";
  mixer.setSoundVolume(0.5f);
  EXPECT_NEAR(mixed(), 0.15f, 1e-6f);
  SoundSource::remove(high);
  EXPECT_NEAR(mixed(), 0.05f, 1e-6f);
  {
    Tone brief(0.4f);
    SoundSource::add(brief);
    EXPECT_NEAR(mixed(), 0.25f, 1e-6f);
  }
  EXPECT_NEAR(mixed(), 0.05f, 1e-6f) << "a destroyed source leaves by itself";
  mixer.setSoundVolume(0);
  EXPECT_EQ(mixed(), 0.0f);
  SoundSource::remove(low);
}

}  // namespace

// The sound of a place: heard only while its object is in the world, silent at nought,
// each kind audible on its own and never past the mixer's headroom.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AmbientSound.h"
#include "platform/core/Engine.h"
#include "platform/serialize/SceneLoader.h"

namespace {

struct Levels { float wind, birds, water, port; };

// Peak and RMS of `seconds` of a synth at these levels.
std::pair<float, float> listen(Levels l, float seconds = 6) {
  AmbientSound owner;
  owner.wind = l.wind;
  owner.birds = l.birds;
  owner.water = l.water;
  owner.port = l.port;
  AmbientSound::Synth synth;
  // The synth points at the local owner, which is declared before it and so is destroyed after it.
  synth.owner = &owner;
  const int rate = 22050;
  std::vector<float> buf(static_cast<size_t>(rate * seconds), 0.0f);
  // Feeds the synth in blocks of 512, the last cut to what remains: 6 s at 22050 Hz is 132300
  // samples, so 258 full blocks and one of 204.
  for (size_t at = 0; at < buf.size(); at += 512) synth.addSamples(&buf[at], std::min<size_t>(512, buf.size() - at), rate);
  float peak = 0;
  double sum = 0;
  for (float v : buf) {
    peak = std::max(peak, std::fabs(v));
    sum += v * v;
  }
  // The squares are summed in a double so that many small ones are not lost to rounding. The
  // length must be above zero, or the mean divides by zero.
  return {peak, static_cast<float>(std::sqrt(sum / buf.size()))};
}

TEST(AmbientSoundTest, EachKindIsHeardAloneAndStaysInItsHeadroom) {
  struct Case { const char* name; Levels levels; } cases[] = {
      {"wind", {1, 0, 0, 0}}, {"birds", {0, 1, 0, 0}}, {"water", {0, 0, 1, 0}}, {"port", {0, 0, 0, 1}},
      {"everything", {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    auto [peak, rms] = listen(c.levels);
    EXPECT_GT(rms, 0.002f) << c.name << " is audible";
    EXPECT_LT(peak, 0.5f) << c.name << " keeps within a source's share of the mix";
  }
  auto [peak, rms] = listen({0, 0, 0, 0});
  EXPECT_EQ(peak, 0.0f) << "all at nought is silence";
}

TEST(AmbientSoundTest, HeardOnlyWhileItsObjectIsInTheWorld) {
  Engine::reset();
  Engine& e = Engine::get();
  e.setBuildScenes({{"place", "place"}});
  e.setSceneBuilder([](const std::string&, Scene& into) {
    return SceneLoader::loadText(R"({"objects": [{"name": "Lakeside", "components": [
                                       {"type": "AmbientSound", "water": 1, "birds": 0.5}]}]})",
                                 "place.json", into);
  });
  ASSERT_EQ(e.loadSceneNow(0), "");
  // Taken with the scene loaded, so it already counts Lakeside's source; the checks below compare
  // against it and not against a fixed number.
  size_t before = SoundSource::all().size();
  GameObject::Find("/Lakeside")->SetActive(false);
  // No frame runs between the SetActive() calls and the checks, so the list has to change within
  // the call itself.
  EXPECT_EQ(SoundSource::all().size(), before - 1);
  GameObject::Find("/Lakeside")->SetActive(true);
  EXPECT_EQ(SoundSource::all().size(), before);
  Engine::reset();
  EXPECT_EQ(SoundSource::all().size(), before - 1) << "gone with its scene";
}

}  // namespace

/*
 * Plays short clips through the musicmen playlist and moves the sliders of musiconoff, then checks
 * the audio sources, the stored volumes and the log. Time passes only through frames() at 60
 * frames a second, so a one-second track lasts about 60 frames. currentTrackIndex normally names
 * the track to play next, not the one playing, and several expected values follow from that.
 * Stored values outlive a stop and start in the same directory, which is how the next launch is
 * tested.
 */
#include <tuple>

#include "platform/audio/ClipSynth.h"
#include "ServiceScene.h"
#include "musicmen.h"
#include "musiconoff.h"

namespace {

// A three-track playlist of one-second clips, a volume slider at `slider`, a pause marker.
std::string playerScene(const std::string& tracks = R"(["T0", "T1", "T2"])", float slider = 0.5f) {
  // tracks is pasted in as JSON text, so it has to be a whole array.
  return R"({"assets": {"clips": [{"name": "T0", "length": 1}, {"name": "T1", "length": 1, "synth": 7},
                                  {"name": "T2", "length": 1}]},
    "objects": [
      {"name": "Player", "components": [{"type": "musicmen", "musicTracks": )" + tracks +
         R"(, "volumeSlider": "/Volume", "pusebtn": "/Paused"}]},
      {"name": "Volume", "components": [{"type": "Slider", "value": )" + std::to_string(slider) + R"(}]},
      {"name": "Paused", "active": false}]})";
}

class MusicTest : public ServiceScene {
 protected:
  musicmen& player() { return *the<musicmen>("/Player"); }
  AudioSource& source() { return *player().audioSourceVolume; }
  // Gives an empty name when the source is paused, has ended or has no clip.
  std::string playing() {
    AudioSource& s = source();
    return s.isPlaying() && s.clip ? s.clip->name : "";
  }
  // Runs frames until another track starts (or the same one again); at most three seconds.
  std::string nextPlaying() {
    std::string now = playing();
    float at = source().time();
    // 180 frames of 1/60 second are the three seconds.
    for (int i = 0; i < 180; ++i) {
      frames();
      std::string p = playing();
      // A playback time that went backwards means a new start, which catches a track that follows
      // itself under the same name.
      if (!p.empty() && (p != now || source().time() < at)) return p;
      at = source().time();
    }
    return playing();
  }
};

TEST_F(MusicTest, TracksPlayInOrderAndWrapWithTheIndexOnePastThePlayingTrack) {
  start(playerScene());
  frames();
  EXPECT_EQ(playing(), "T0");
  EXPECT_EQ(player().currentTrackIndex, 1);
  // The index wraps as soon as the last track starts: while T2 plays it is already 0.
  const std::pair<const char*, int> after[] = {{"T1", 2}, {"T2", 0}, {"T0", 1}};
  for (auto& [track, index] : after) {
    EXPECT_EQ(nextPlaying(), track);
    EXPECT_EQ(player().currentTrackIndex, index);
  }
}

TEST_F(MusicTest, RightAfterStartNextSkipsOneTrackAndPreviousRestartsThePlayingOne) {
  start(playerScene());
  // Half a second, so T0 is still playing when the button is pressed.
  frames(30);
  // The index is 1 while T0 plays. Next raises it to 2 before playing, so T1 is passed over.
  player().NextTrack();
  EXPECT_EQ(playing(), "T2");
  EXPECT_EQ(player().currentTrackIndex, 2);

  stop();
  start(playerScene());
  frames(30);
  // Previous lowers the index from 1 to 0, which is the track already playing.
  player().PreviousTrack();
  EXPECT_EQ(playing(), "T0");
  EXPECT_EQ(source().time(), 0.0f) << "from its start";
  EXPECT_EQ(player().currentTrackIndex, 0);
}

TEST_F(MusicTest, SetVolumeClampsStoresAndLogs) {
  start(playerScene());
  frames();
  const std::tuple<float, float, const char*> cases[] = {
      {1.7f, 1.0f, "Volume set to: 1"}, {-0.2f, 0.0f, "Volume set to: 0"}, {0.8f, 0.8f, "Volume set to: 0.8"}};
  for (auto& [given, kept, line] : cases) {
    player().SetVolume(given);
    EXPECT_FLOAT_EQ(player().Volume, kept);
    EXPECT_FLOAT_EQ(source().volume, kept);
    // The default of -1 lies outside the clamped range 0 to 1, so a missing key cannot pass for a
    // stored value.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("audioSourceVolume", -1), kept);
    EXPECT_EQ(Log::get().entries().back().text, line);
  }
  player().SetSound(3);
  EXPECT_FLOAT_EQ(player().Sound, 1);
  EXPECT_EQ(Log::get().entries().back().text, "Sound set to: 1");
}

TEST_F(MusicTest, StartSetsHalfVolumeAndWritesOnlyWhenTheSliderMoves) {
  // Start puts the slider at 0.5. From 0.5 that is no change, so nothing is logged or stored; from
  // 0.3 the slider moves and the volume is written once.
  const std::pair<float, bool> cases[] = {{0.5f, false}, {0.3f, true}};
  for (auto& [slider, moves] : cases) {
    freshInstall();
    start(playerScene(R"(["T0", "T1", "T2"])", slider));
    frames();
    EXPECT_FLOAT_EQ(source().volume, 0.5f);
    EXPECT_FLOAT_EQ(the<Slider>("/Volume")->value(), 0.5f);
    EXPECT_EQ(logCount("Volume set to: 0.5"), moves ? 1 : 0) << slider;
    EXPECT_EQ(PlayerPrefs::HasKey("audioSourceVolume"), moves) << slider;
  }
}

TEST_F(MusicTest, PauseHoldsTheTrackAndATrackStartedWhilePausedDoesNotAdvance) {
  start(playerScene());
  frames(10);
  player().TogglePause();
  EXPECT_TRUE(player().isPaused);
  EXPECT_TRUE(GameObject::Find("/Paused")->activeSelf());
  float at = source().time();
  // Two seconds, longer than the track, so an unheld track would have ended and raised the index.
  frames(120);
  EXPECT_EQ(source().time(), at);
  EXPECT_EQ(player().currentTrackIndex, 1);

  player().NextTrack();  // plays T2 though paused; the pause flag stays
  EXPECT_EQ(playing(), "T2");
  EXPECT_TRUE(player().isPaused);
  // One and a half seconds are enough for the one-second T2 to end.
  frames(90);
  EXPECT_EQ(playing(), "") << "when it ends nothing advances";
  player().TogglePause();
  EXPECT_FALSE(GameObject::Find("/Paused")->activeSelf());
  frames();
  // NextTrack left the index at 2, so the first advance after the pause starts T2 again.
  EXPECT_EQ(playing(), "T2") << "the index named T2; the advance plays it";
}

TEST_F(MusicTest, AnEmptyPlaylistPlaysNothingWithOneWarning) {
  start(playerScene("[]"));
  frames(5);
  player().NextTrack();
  player().PreviousTrack();
  frames(5);
  EXPECT_EQ(playing(), "");
  // One warning covers the start, ten frames and both button calls together.
  EXPECT_EQ(warnings(), 1);
}

TEST_F(MusicTest, SynthesisedClipsHaveRealLengthsAndDifferBySeed) {
  auto a = ClipSynth::make("a", 1, 3.0f), b = ClipSynth::make("b", 2, 3.0f), again = ClipSynth::make("a", 1, 3.0f);
  EXPECT_NEAR(a->length, 3.0f, 1e-4);
  EXPECT_EQ(a->samples.size(), static_cast<size_t>(3 * a->frequency));
  // The same name, seed and length give the same samples, so a clip can be made again exactly.
  EXPECT_EQ(a->samples, again->samples);
  EXPECT_NE(a->samples, b->samples);
  float peak = 0;
  for (float s : a->samples) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.5f);
  EXPECT_LE(peak, 1.0f);
  start(playerScene());
  // T1 is the clip with a "synth" seed in the scene. It is one second long, so its sample count
  // equals its frequency.
  AudioClip* loaded = player().musicTracks[1].get();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->samples.size(), static_cast<size_t>(loaded->frequency)) << "\"synth\" in a scene renders the clip";
}

// Two remembered sliders, one per audio source.
const char* kVolumeScene = R"({"objects": [
  {"name": "Settings", "components": [{"type": "musiconoff", "volumeSlider": "/Music", "audioSource": "/Music",
                                       "volumeSlider2": "/Effects", "audioSource2": "/Effects"}]},
  {"name": "Music", "components": [{"type": "Slider"}, {"type": "AudioSource"}]},
  {"name": "Effects", "components": [{"type": "Slider"}, {"type": "AudioSource"}]}]})";

TEST_F(MusicTest, VolumeSlidersStartAtHalfAndAMovedSliderIsRestoredNextLaunch) {
  start(kVolumeScene);
  frames();
  for (const char* path : {"/Music", "/Effects"}) {
    EXPECT_FLOAT_EQ(the<Slider>(path)->value(), 0.5f) << path;
    EXPECT_FLOAT_EQ(the<AudioSource>(path)->volume, 0.5f) << path;
  }
  // Putting both sliders at one half must not store anything, or a default would look like a
  // player's choice.
  EXPECT_FALSE(PlayerPrefs::HasKey("VolumeLevel")) << "start writes nothing";
  EXPECT_FALSE(PlayerPrefs::HasKey("VolumeLevels"));
  the<Slider>("/Music")->setValue(0.8f);
  // The value is stored within setValue, with no frame in between. "VolumeLevel" belongs to the
  // first slider and "VolumeLevels" to the second, which stays unwritten.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("VolumeLevel"), 0.8f);
  EXPECT_FLOAT_EQ(the<AudioSource>("/Music")->volume, 0.8f);
  EXPECT_FALSE(PlayerPrefs::HasKey("VolumeLevels"));

  // The directory is kept, so this is a second launch with the stored values of the first.
  stop();
  start(kVolumeScene);
  frames();
  EXPECT_FLOAT_EQ(the<Slider>("/Music")->value(), 0.8f);
  EXPECT_FLOAT_EQ(the<AudioSource>("/Music")->volume, 0.8f);
  EXPECT_FLOAT_EQ(the<Slider>("/Effects")->value(), 0.5f);
}

}  // namespace

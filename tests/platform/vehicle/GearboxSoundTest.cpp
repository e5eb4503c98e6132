// The automatic gearbox's shifts and engine speed, and the truck sound made from them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/vehicle/Gearbox.h"
#include "platform/vehicle/TruckSound.h"

namespace {

constexpr float kWheel = 0.55f, kStep = 0.02f;

// Runs the gearbox for `seconds` at a steady speed (km/h) and throttle.
void hold(Gearbox& g, float kmh, float throttle, float seconds = 1.0f) {
  for (float t = 0; t < seconds; t += kStep) g.update(kmh / 3.6f, throttle, kWheel, kStep);
}

TEST(GearboxTest, ShiftsUpAsTheTruckGathersSpeedAndDownAsItSlows) {
  Gearbox g;
  hold(g, 0, 0);
  EXPECT_EQ(g.gear, 0) << "neutral at rest";
  EXPECT_NEAR(g.rpm, Gearbox::kIdleRpm, 1);
  struct Case { float kmh; int gear; };
  // Pulling away at full throttle, speed rising slowly: one gear after another.
  const Case up[] = {{5, 1}, {15, 1}, {25, 2}, {38, 3}, {55, 4}, {75, 5}, {100, 6}, {125, 6}};
  float kmh = 0;
  for (const Case& c : up) {
    for (; kmh < c.kmh; kmh += 0.2f) hold(g, kmh, 1, kStep);
    hold(g, c.kmh, 1, 0.5f);
    EXPECT_EQ(g.gear, c.gear) << "at " << c.kmh << " km/h";
    EXPECT_GE(g.rpm, Gearbox::kIdleRpm);
    EXPECT_LE(g.rpm, Gearbox::kMaxRpm);
  }
  // Coasting down: back through the gears, never lugging the engine below its range.
  for (; kmh > 12; kmh -= 0.2f) {
    hold(g, kmh, 0, kStep);
    if (g.gear > 1) {
      EXPECT_GE(Gearbox::wheelRpm(kmh / 3.6f, g.gear, kWheel), Gearbox::kShiftDownRpm * 0.9f) << kmh;
    }
  }
  EXPECT_LE(g.gear, 2);
  hold(g, 0, 0);
  EXPECT_EQ(g.gear, 0);
  hold(g, 0, -1);
  EXPECT_EQ(g.gear, -1) << "reverse from a standstill";
  hold(g, -8, -1);
  EXPECT_EQ(g.gear, -1);
  EXPECT_GT(g.rpm, Gearbox::kIdleRpm + 200);
}

TEST(GearboxTest, TheDriveEasesOffOnlyWhileAShiftIsUnderWay) {
  Gearbox g;
  float kmh = 0;
  int shifts = 0, last = 0;
  float eased = 0;
  for (; kmh < 60; kmh += 0.1f) {
    g.update(kmh / 3.6f, 1, kWheel, kStep);
    if (g.gear != last && last > 0) ++shifts;
    last = g.gear;
    if (g.driveShare() < 1) eased += kStep;
  }
  EXPECT_EQ(shifts, 3);
  EXPECT_NEAR(eased, shifts * Gearbox::kShiftSeconds, shifts * kStep * 1.01f);
}

// Sound: n samples at 22050 Hz of one steady state.
std::vector<float> play(TruckSound& s, float seconds) {
  std::vector<float> out(static_cast<size_t>(seconds * 22050), 0.0f);
  s.addSamples(out.data(), out.size(), 22050);
  return out;
}
float rms(const std::vector<float>& v, size_t from = 0) {
  double sum = 0;
  for (size_t i = from; i < v.size(); ++i) sum += double(v[i]) * v[i];
  return static_cast<float>(std::sqrt(sum / std::max<size_t>(1, v.size() - from)));
}
// Upward zero crossings per second: follows the engine note's pitch.
float crossings(const std::vector<float>& v) {
  int n = 0;
  for (size_t i = 1; i < v.size(); ++i) n += v[i - 1] < 0 && v[i] >= 0;
  return n / (v.size() / 22050.0f);
}

TEST(TruckSoundTest, PitchFollowsTheEngineAndLoudnessTheThrottle) {
  TruckSound idle, revving, pushing, quiet;
  idle.set({true, 800, 0, 0});
  revving.set({true, 2400, 0, 0});
  pushing.set({true, 800, 1, 0});
  quiet.set({false, 2400, 1, 0});
  std::vector<float> a = play(idle, 1), b = play(revving, 1), c = play(pushing, 1);
  float ratio = crossings(b) / crossings(a);
  EXPECT_GT(ratio, 2.4f);
  EXPECT_LT(ratio, 3.6f);
  EXPECT_GT(rms(c, 11025), rms(a, 11025) * 1.8f);
  EXPECT_EQ(rms(play(quiet, 0.5f)), 0.0f) << "a truck not driven is not heard";
}

TEST(TruckSoundTest, SlidingTyresSquealAndKnocksThud) {
  TruckSound grip, slide, knock;
  grip.set({true, 1200, 0.5f, 0});
  slide.set({true, 1200, 0.5f, 1});
  knock.set({true, 1200, 0.5f, 0});
  play(grip, 0.5f);
  play(slide, 0.5f);
  play(knock, 0.5f);
  knock.impact(10);
  float steady = rms(play(grip, 0.2f));
  EXPECT_GT(rms(play(slide, 0.2f)), steady * 1.3f);
  EXPECT_GT(rms(play(knock, 0.2f)), steady * 1.5f);
  EXPECT_NEAR(rms(play(knock, 0.5f)), steady, steady * 0.3f) << "the thud dies away";
}

}  // namespace

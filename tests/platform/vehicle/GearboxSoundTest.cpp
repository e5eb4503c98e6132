// The automatic gearbox's shifts and engine speed, and the truck sound made from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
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
// What a small speaker and the ear make of it: the rms above about 150 Hz (a first-order
// high-pass), where a diesel's 35 Hz idle fundamental itself is lost.
float heard(const std::vector<float>& v, size_t from = 0) {
  const double rc = 1 / (6.283185307179586 * 150), a = rc / (rc + 1 / 22050.0);
  std::vector<float> high(v.size());
  float last = 0, y = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    y = static_cast<float>(a * (y + v[i] - last));
    last = v[i];
    high[i] = y;
  }
  return rms(high, from);
}
// The note's repetition rate in Hz: the shortest lag between 25 and 250 Hz whose
// autocorrelation comes within 10 % of the best (so not a multiple of the period).
float pitch(const std::vector<float>& v) {
  const size_t from = v.size() / 2, lo = 22050 / 250, hi = 22050 / 25;
  std::vector<double> corr(hi + 1, 0.0);
  for (size_t lag = lo; lag <= hi; ++lag)
    for (size_t i = from; i + lag < v.size(); ++i) corr[lag] += double(v[i]) * v[i + lag];
  double best = *std::max_element(corr.begin(), corr.end());
  for (size_t lag = lo; lag <= hi; ++lag)
    if (corr[lag] >= best * 0.9) return 22050.0f / lag;
  return 0;
}

TEST(TruckSoundTest, PitchFollowsTheEngineSpeed) {
  TruckSound idle, revving;
  idle.set({true, 800, 0, 0});
  revving.set({true, 2400, 0, 0});
  // Three firings per turn: 40 Hz at 800 rpm, 120 Hz at 2400.
  EXPECT_NEAR(pitch(play(idle, 1)), 40, 2);
  float ratio = pitch(play(revving, 1)) / pitch(play(idle, 1));
  EXPECT_GT(ratio, 2.4f);
  EXPECT_LT(ratio, 3.6f);
  TruckSound quiet;
  quiet.set({false, 2400, 1, 0});
  EXPECT_EQ(rms(play(quiet, 0.5f)), 0.0f) << "a truck not driven is not heard";
}

// Loudness over the engine's states, each measured over the second half of a steady second:
// heard at idle and coasting, lighter off the throttle than on it, clearly louder under
// full throttle and rising with the revs there.
TEST(TruckSoundTest, TheEngineIsHeardAtIdleAndCoastingAndLouderUnderThrottle) {
  struct Case { const char* name; float rpm, throttle; };
  const Case cases[] = {{"idle", 800, 0},      {"coasting", 1600, 0}, {"coasting fast", 2200, 0},
                        {"pulling away", 800, 1}, {"full", 1600, 1},    {"full, high revs", 2400, 1}};
  std::map<std::string, float> loud, ear;
  for (const Case& c : cases) {
    TruckSound s;
    s.set({true, c.rpm, c.throttle, 0});
    std::vector<float> v = play(s, 1);
    loud[c.name] = rms(v, 11025);
    ear[c.name] = heard(v, 11025);
    float peak = 0;
    for (float x : v) peak = std::max(peak, std::fabs(x));
    EXPECT_LT(peak, 0.5f) << c.name << ": within the mixer's headroom";
  }
  // Audible: the idle's share above 150 Hz alone is at least -36 dBFS.
  EXPECT_GT(ear["idle"], 0.016f);
  EXPECT_GT(ear["coasting"], ear["idle"]);
  EXPECT_GT(ear["coasting fast"], ear["coasting"]);
  EXPECT_LT(ear["coasting"], ear["full"] * 0.5f) << "coasting is the lighter note";
  EXPECT_GT(loud["pulling away"], loud["idle"] * 1.8f);
  EXPECT_GT(ear["pulling away"], ear["idle"] * 1.8f);
  EXPECT_GT(loud["full"], loud["pulling away"]);
  EXPECT_GT(loud["full, high revs"], loud["full"]);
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

// The browser's first render scale: taken from the median of the first frames that draw the
// world, so that the pixels drawn fit the frame budget, never outside the offered range.
#include "app/web/ScaleProbe.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaleProbeTest, PicksTheLargestStepWhosePixelsFitTheBudget) {
  struct Case {
    double medianMs;
    float drawnAt, expected;
  };
  const double budget = ScaleProbe::kBudgetMs;
  const Case cases[] = {
      {budget * 0.5, 1.0f, 1.0f},       // time to spare: full size, never more
      {budget, 1.0f, 1.0f},             // just in budget
      {budget * 4, 1.0f, 0.5f},         // four times over: half of each side
      {budget * 1.5, 1.0f, 0.75f},      // sqrt(1/1.5) = 0.82: down to the step below
      {budget * 100, 1.0f, RenderScale::kMin},  // hopeless: the smallest offered
      {budget * 0.25, 0.5f, 1.0f},      // measured small and fast: up to full size
      {0, 1.0f, 1.0f},                  // no measure (a broken timer): left at full size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.medianMs);
    EXPECT_FLOAT_EQ(ScaleProbe::pick(c.medianMs, c.drawnAt), c.expected);
  }
}

TEST(ScaleProbeTest, TimesOnlyWorldFramesAfterTheFirstOnesAndDecidesOnce) {
  ScaleProbe probe;
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(probe.add(500, false, 1.0f), 0) << "a frame without the world counted";
  }
  for (int i = 0; i < ScaleProbe::kSkip; ++i) {
    EXPECT_EQ(probe.add(5000, true, 1.0f), 0);  // uploads: left out
  }
  float chosen = 0;
  for (int i = 0; i < ScaleProbe::kFrames; ++i) {
    // One slow frame among fast ones moves nothing: the median decides.
    chosen = probe.add(i == 2 ? 900 : ScaleProbe::kBudgetMs * 0.5, true, 1.0f);
    if (i < ScaleProbe::kFrames - 1) {
      EXPECT_EQ(chosen, 0);
    }
  }
  EXPECT_FLOAT_EQ(chosen, 1.0f);
  EXPECT_TRUE(probe.done());
  EXPECT_EQ(probe.add(10, true, 1.0f), 0) << "the probe decided twice";
}

}  // namespace

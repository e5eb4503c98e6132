// The automatic render scale follows the median of a window of frames, in steps, within its
// bounds; a fixed scale stays put whatever the frames take.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "platform/render/RenderScale.h"

namespace {

// Feeds whole windows of frames, each window given as its frame times.
float after(RenderScale& s, const std::vector<std::vector<double>>& windows) {
  for (const auto& w : windows)
    for (int i = 0; i < RenderScale::kWindow; ++i) s.addFrame(w[i % w.size()]);
  return s.value();
}

TEST(RenderScaleTest, AutomaticScaleStepsOnTheMedianOfEachWindow) {
  struct Case {
    const char* what;
    float start;
    std::vector<std::vector<double>> windows;
    float expected;
  };
  const Case cases[] = {
      {"slow frames step down once per window", 1.0f, {{40}, {40}}, 0.75f},
      {"never below the lowest scale", 0.5f, {{80}, {80}, {80}}, 0.5f},
      {"fast frames step up", 0.5f, {{5}, {5}}, 0.75f},
      {"never above full", 1.0f, {{2}}, 1.0f},
      {"frames at the budget hold the scale", 0.75f, {{16.7}, {18}, {12}}, 0.75f},
      // A third of the frames very slow (a load, first uploads): the median is fast.
      {"a few slow frames do not count", 0.75f, {{12, 12, 300}}, 0.75f},
      {"a vertical sync at 60 Hz holds a full scale", 1.0f, {{16.6, 16.8}}, 1.0f},
  };
  for (const Case& c : cases) {
    RenderScale s(c.start);
    EXPECT_FLOAT_EQ(after(s, c.windows), c.expected) << c.what;
  }
}

TEST(RenderScaleTest, AnUnfinishedWindowMovesNothing) {
  RenderScale s(1.0f);
  for (int i = 0; i < RenderScale::kWindow - 1; ++i) s.addFrame(100);
  EXPECT_FLOAT_EQ(s.value(), 1.0f);
  s.addFrame(100);
  EXPECT_FLOAT_EQ(s.value(), 0.875f);
}

TEST(RenderScaleTest, AFixedScaleIgnoresFrameTimesUntilAutomaticAgain) {
  RenderScale s(RenderScale::startFor(true));
  EXPECT_FLOAT_EQ(s.value(), 0.5f) << "a software renderer starts low";
  s.fix(0.8f);
  EXPECT_FALSE(s.automatic());
  after(s, {{100}, {100}});
  EXPECT_FLOAT_EQ(s.value(), 0.8f);
  s.fix(0);  // back to automatic, from where automatic was
  EXPECT_TRUE(s.automatic());
  EXPECT_FLOAT_EQ(s.value(), 0.5f);
  after(s, {{5}});
  EXPECT_FLOAT_EQ(s.value(), 0.625f);
}

TEST(RenderScaleTest, RequestsAreClampedAndNonsenseMeansAutomatic) {
  struct Case {
    float request, expected;
  };
  const Case cases[] = {{0.2f, 0.5f}, {1.7f, 1.0f}, {0.7f, 0.7f}, {0, 0}, {-1, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(RenderScale::clampRequest(c.request), c.expected) << c.request;
  RenderScale s(0.5f);
  s.addFrame(std::numeric_limits<double>::infinity());
  s.addFrame(-3);
  for (int i = 0; i < RenderScale::kWindow - 2; ++i) s.addFrame(5);
  EXPECT_FLOAT_EQ(s.value(), 0.5f) << "frames that are no times are not counted";
}

}  // namespace

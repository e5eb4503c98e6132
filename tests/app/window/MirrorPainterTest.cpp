// Where the rear view lands in the frame: the glass's box in draw-list units becomes frame
// pixels as the widgets' own drawing maps them, with rows counted from the bottom as GL
// counts them, on ordinary and dense screens alike.
#include <gtest/gtest.h>

#include "app/screen/MirrorPainter.h"

namespace {

TEST(MirrorPainterTest, TheGlassMapsToFramePixelsFromTheBottomLeft) {
  struct Case {
    const char* name;
    MirrorPainter::Box box;
    Vector2 origin, scale;
    float displayHeight;
    MirrorPainter::FrameRect expected;
  } cases[] = {
      {"drawable pixels", {100, 50, 300, 150}, {0, 0}, {1, 1}, 720, {100, 570, 200, 100}},
      {"window units on a dense screen", {50, 25, 150, 75}, {0, 0}, {2, 2}, 360, {100, 570, 200, 100}},
      {"a draw list with its own origin", {200, 90, 400, 190}, {100, 40}, {1, 1}, 720, {100, 570, 200, 100}},
      {"half pixels round, not cut", {10.4f, 10.6f, 20.5f, 20.4f}, {0, 0}, {1, 1}, 100, {10, 80, 11, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MirrorPainter::FrameRect r = MirrorPainter::frameRect(c.box, c.origin, c.scale, c.displayHeight);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
}

}  // namespace

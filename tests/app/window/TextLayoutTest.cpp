// Laying a text out again into the lines of an earlier one (the painter keeps each text's
// lines): the result is the one a fresh layout gives, with nothing left of the earlier text.
#include <gtest/gtest.h>

#include <string>

#include "app/screen/TextLayout.h"

namespace {

void expectSame(const TextBlock& got, const TextBlock& want, const std::string& what) {
  ASSERT_EQ(got.lines.size(), want.lines.size()) << what;
  EXPECT_EQ(got.size, want.size) << what;
  for (size_t i = 0; i < want.lines.size(); ++i) {
    EXPECT_EQ(got.lines[i].begin, want.lines[i].begin) << what << ", line " << i;
    EXPECT_EQ(got.lines[i].end, want.lines[i].end) << what << ", line " << i;
    EXPECT_FLOAT_EQ(got.lines[i].x, want.lines[i].x) << what << ", line " << i;
    EXPECT_FLOAT_EQ(got.lines[i].y, want.lines[i].y) << what << ", line " << i;
    EXPECT_FLOAT_EQ(got.lines[i].width, want.lines[i].width) << what << ", line " << i;
  }
  EXPECT_FLOAT_EQ(got.ink.x, want.ink.x) << what;
  EXPECT_FLOAT_EQ(got.ink.y, want.ink.y) << what;
  EXPECT_FLOAT_EQ(got.ink.w, want.ink.w) << what;
  EXPECT_FLOAT_EQ(got.ink.h, want.ink.h) << what;
}

TEST(TextLayout, LayingOutAgainInPlaceGivesWhatAFreshLayoutGives) {
  struct Case {
    std::string text, alignment;
    int fontSize;
    Rect r;
  };
  const std::string longText = "Drive the truck to the loading point and wait there until the crates are on board";
  // One after the other into the same block: fewer lines, more, none, other places and sizes.
  const Case cases[] = {
      {longText, "upperleft", 40, {10, 20, 400, 300}},
      {"52", "center", 60, {0, 0, 200, 100}},
      {longText + "\nand then on", "lowerright", 30, {100, 50, 600, 400}},
      {"", "center", 40, {0, 0, 200, 100}},
      {"Level 3", "left", 2, {5, 5, 1, 1}},  // a tiny font and box: one character a line at least
      {longText, "", 48, {0, 0, 900, 200}},
  };
  TextBlock reused;
  for (const Case& c : cases) {
    layoutText(c.text, c.fontSize, c.alignment, c.r, reused);
    expectSame(reused, layoutText(c.text, c.fontSize, c.alignment, c.r), "\"" + c.text + "\" " + c.alignment);
  }
}

}  // namespace

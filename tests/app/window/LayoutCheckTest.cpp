// The layout checker on small screens of its own: each case puts a few widgets on a
// canvas and names the problem the checker must find (or none).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screen/LayoutCheck.h"
#include "platform/core/Engine.h"
#include "platform/serialize/SceneLoader.h"

namespace {

// `widgets` is one or more JSON objects separated by commas, spliced in as the children of a
// single full-screen canvas. That is why the paths in this file start with /Canvas/, and why a
// stray comma makes the load fail in problems().
std::string scene(const std::string& widgets) {
  return R"({"objects": [{"name": "Canvas", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
             "components": [{"type": "Canvas"}], "children": [)" + widgets + "]}]}";
}

// Builds the widgets as a scene of their own, runs the checker for a w by h window and returns its
// findings. `needed` holds the paths of widgets that must be on the screen and uncovered.
std::vector<std::string> problems(const std::string& widgets, int w = 1920, int h = 1080,
                                  const std::vector<std::string>& needed = {}) {
  Engine::reset();
  SceneLoader::setBaseDir(TRUCK_SOURCE_DIR);
  Engine& e = Engine::get();
  // The scene builder's lambda captures nothing, so the text it reads must be static; each call
  // overwrites it before loading.
  static std::string text;
  text = scene(widgets);
  e.setBuildScenes({{"layout", "layout"}});
  e.setSceneBuilder([](const std::string&, Scene& into) { return SceneLoader::loadText(text, "layout.json", into); });
  // EXPECT, not ASSERT: gtest's ASSERT macros return without a value, which this function's return
  // type does not allow.
  EXPECT_EQ(e.loadSceneNow(0), "");
  // The checker needs the loaded scene, so it runs before the second reset clears the engine for
  // the next case.
  auto out = checkLayoutNow(UiCanvas::forWindow(w, h), needed);
  Engine::reset();
  return out;
}

std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (auto& x : v) s += x + "\n";
  return s;
}

// Centred on the canvas, so it spans x -150..150 and y -50..50; the widgets in the cases below are
// placed against these edges.
const char* kButtonA = R"({"name": "A", "rect": {"size": [300, 100], "position": [0, 0]},
  "components": [{"type": "Image", "sprite": "button"}, {"type": "Button"}],
  "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                "components": [{"type": "Text", "text": "Play", "fontSize": 40}]}]})";

struct Case {
  const char* name;
  std::string widgets;
  int w, h;
  const char* expected;  // a part of the one problem found; "" for none
};

TEST(LayoutCheck, FindsEachKindOfProblem) {
  // Order in a scene matters: later widgets lie over earlier ones. B spans x 50..350 and y 0..100,
  // so it shares 100 by 50 units with A. The row ends at 60 + 1800 = 1860 units, which fits a
  // 1440-pixel window only because the canvas is scaled. C is centred on the top right corner, so
  // half its width and height are outside.
  const Case cases[] = {
      {"a labelled button alone", kButtonA, 1920, 1080, ""},
      {"two buttons overlapping", std::string(kButtonA) + R"(, {"name": "B", "rect": {"size": [300, 100], "position": [200, 50]},
        "components": [{"type": "Image", "sprite": "button"}, {"type": "Button"}]})", 1920, 1080,
       "/Canvas/A overlaps /Canvas/B"},
      {"a button on its panel", R"({"name": "P", "rect": {"size": [800, 600]}, "components": [{"type": "Image", "sprite": "panel_card"}]}, )" +
           std::string(kButtonA), 1920, 1080, ""},
      {"a read-out hidden under a later button", R"({"name": "Coins", "rect": {"size": [200, 60]}, "components": [{"type": "Text", "text": "0"}]}, )" +
           std::string(kButtonA), 1920, 1080, "/Canvas/Coins (text) lies hidden under /Canvas/A"},
      {"a hint meant to cover a button", std::string(kButtonA) + R"(, {"name": "H", "rect": {"size": [120, 120], "position": [150, 0]},
        "components": [{"type": "Image", "sprite": "tutorial_hand"}]})", 1920, 1080, ""},
      {"a wide row that fits 16:9 but not 4:3 after re-anchoring", R"({"name": "Row", "rect": {"anchor": [0, 0.5], "pivot": [0, 0.5], "size": [1800, 80], "position": [60, 0]},
        "components": [{"type": "Image", "sprite": "button"}]})", 1440, 1080, ""},
      {"a corner widget past the edge", R"({"name": "C", "rect": {"anchor": [1, 1], "size": [200, 100], "position": [0, 0]},
        "components": [{"type": "Image", "sprite": "button"}]})", 2340, 1080, "/Canvas/C reaches off the screen"},
      {"grey text on a grey panel", R"({"name": "P", "rect": {"size": [800, 300]}, "components": [{"type": "Image", "sprite": "panel_card", "color": [0.5, 0.5, 0.5, 1]}],
        "children": [{"name": "T", "rect": {"size": [600, 100]}, "components": [{"type": "Text", "text": "Hello", "color": [0.45, 0.45, 0.45, 1]}]}]})",
       1920, 1080, "/Canvas/P/T text contrast"},
      {"mid-grey text over the world", R"({"name": "T", "rect": {"size": [600, 100]}, "components": [{"type": "Text", "text": "Hi", "color": [0.5, 0.5, 0.5, 1]}]})",
       1920, 1080, "/Canvas/T text contrast"},
      // A read-out of one canvas over a message of another: neither line reads.
      {"a short line of text inside a longer one", R"({"name": "Message", "rect": {"size": [1000, 160]}, "components": [{"type": "Text", "text": "No connection. Check it and try again."}]},
        {"name": "Objective", "rect": {"size": [500, 60]}, "components": [{"type": "Text", "text": "Drive on", "fontSize": 32}]})",
       1920, 1080, "/Canvas/Message (text) and /Canvas/Objective (text) lie one inside the other"},
  };
  for (const Case& c : cases) {
    auto found = problems(c.widgets, c.w, c.h);
    if (std::string(c.expected).empty()) {
      EXPECT_TRUE(found.empty()) << c.name << ":\n" << joined(found);
    } else {
      // Exactly one finding, so an extra false report fails too. ASSERT also guards found[0]
      // below, at the price of skipping the remaining cases.
      ASSERT_EQ(found.size(), 1u) << c.name << ":\n" << joined(found);
      EXPECT_NE(found[0].find(c.expected), std::string::npos) << c.name << ": " << found[0];
    }
  }
}

TEST(LayoutCheck, AButtonThePlayerNeedsMustNotLieBehindAPanel) {
  // Cover comes after A and stretches over the whole canvas, so A is entirely behind it.
  std::string widgets = std::string(kButtonA) +
                        R"(, {"name": "Cover", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                             "components": [{"type": "Image", "sprite": "panel_loadingpanel"}]})";
  EXPECT_TRUE(problems(widgets).empty()) << "covered on purpose (a dialog or a loading screen)";
  // The same scene again: only naming A as needed turns the accepted cover into a problem.
  auto found = problems(widgets, 1920, 1080, {"/Canvas/A"});
  ASSERT_EQ(found.size(), 1u) << joined(found);
  EXPECT_EQ(found[0], "/Canvas/A is needed here but lies behind /Canvas/Cover");
}

// A walk that reaches a screen without the widget it names checks the wrong screen.
TEST(LayoutCheck, AWidgetAWalkNeedsMustBeOnTheScreen) {
  // Inactive and in the same place as A: the single finding below shows that it is missed as a
  // needed widget but not counted as overlapping A.
  std::string hidden = R"({"name": "Go", "active": false, "rect": {"size": [300, 100]},
                          "components": [{"type": "Image", "sprite": "button"}, {"type": "Button"}]})";
  auto found = problems(std::string(kButtonA) + ", " + hidden, 1920, 1080, {"/Canvas/Go"});
  ASSERT_EQ(found.size(), 1u) << joined(found);
  EXPECT_EQ(found[0], "/Canvas/Go is needed here but is not on the screen");
  // The counterpart: a needed widget that is shown and uncovered adds no finding.
  EXPECT_TRUE(problems(kButtonA, 1920, 1080, {"/Canvas/A"}).empty());
}

TEST(LayoutCheck, ContrastRatiosMatchTheKnownValues) {
  // Each luminance gets 0.05 added before dividing, so white on black gives 1.05 / 0.05 = 21, the
  // highest ratio there is.
  EXPECT_NEAR(contrastRatio({1, 1, 1, 1}, {0, 0, 0, 1}), 21.0f, 0.01f);
  EXPECT_NEAR(contrastRatio({1, 1, 1, 1}, {1, 1, 1, 1}), 1.0f, 0.001f);
  // #777777 on white is the classic just-failing grey (4.48:1).
  EXPECT_NEAR(contrastRatio({0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f, 1}, {1, 1, 1, 1}), 4.48f, 0.01f);
}

}  // namespace

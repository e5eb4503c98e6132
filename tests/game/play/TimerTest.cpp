// The timer's text: the second still running is shown, minutes and seconds two digits each.
#include "PlayFixture.h"
#include "timer.h"

using TimerTest = PlayFixture;

TEST_F(TimerTest, ShowsTheRunningSecondAsMinutesAndSeconds) {
  load({R"({"objects": [{"name": "Clock", "components": [{"type": "Text"}, {"type": "timer", "TimerTxt": "/Clock"}]}]})"}, 0);
  auto* t = find("/Clock")->GetComponent<timer>();
  auto* text = find("/Clock")->GetComponent<Text>();
  const struct { float left; const char* shown; } cases[] = {
      {59.5f, "01:00"}, {0.3f, "00:01"}, {-0.01f, "00:00"}, {0, "00:01"},
      {61.2f, "01:02"}, {598.99f, "09:59"}, {3599.5f, "60:00"},
      {-5.5f, "-01:-05"},  // a frame longer than the time left and one second more
  };
  for (auto& c : cases) {
    t->updateTimer(c.left);
    EXPECT_EQ(text->text, c.shown) << c.left;
  }
}

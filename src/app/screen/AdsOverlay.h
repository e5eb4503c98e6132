#pragma once
// The simulated ad network's ads where a phone would show them: banners at their slot's
// position and size while on screen, full-screen ads (interstitial, rewarded, app-open)
// covering the window with a countdown and a close mark, each labelled as a test ad; and
// a notice while the consent service shows its form (it answers at once, accepting).
struct ImDrawList;
class UiFonts;

class AdsOverlay {
 public:
  void draw(ImDrawList& dl, const UiFonts& fonts, int width, int height);
  // A full-screen ad takes every press while it is on screen.
  bool coversScreen() const;
  // A press at (x, y) while a full-screen ad covers the window: on its close mark (shown
  // after two seconds) it closes the ad. Returns whether the ad took the press.
  bool press(float x, float y, int width, int height) const;

 private:
  unsigned long long shownId_ = 0;
  double shownAt_ = 0;
  int formsSeen_ = 0;
  double formAt_ = -1;
};

/*
 * Paints a dark background and centres a heading, the wrapped reason and a hint on it as one
 * block, scaled with the canvas.
 */
#include "app/screen/ErrorScreen.h"

#include <imgui.h>

#include "app/screen/UiCanvas.h"
#include "app/screen/UiFonts.h"

void drawErrorScreen(ImDrawList& dl, const UiFonts& fonts, int width, int height, const std::string& reason) {
  const float s = UiCanvas::forWindow(width, height).scale;
  dl.AddRectFilled({0, 0}, {static_cast<float>(width), static_cast<float>(height)}, IM_COL32(24, 26, 32, 255));
  const float margin = 80 * s, wrap = width - 2 * margin;
  const char* heading = "The game cannot start";
  const char* hint = "Close the window to quit.";
  ImVec2 h = fonts.measure(40 * s, heading), r = fonts.measure(26 * s, reason.c_str(), wrap);
  // The 90 units are two gaps of 30, above and below the reason, and 30 for the hint's line. The
  // wrapped height of the reason is included, so a longer reason moves the heading up.
  float y = (height - h.y - r.y - 90 * s) / 2;
  fonts.draw(dl, 40 * s, {(width - h.x) / 2, y}, IM_COL32(255, 196, 120, 255), heading);
  float x = r.x < wrap ? (width - r.x) / 2 : margin;  // one line: centred under the heading
  fonts.draw(dl, 26 * s, {x, y + h.y + 30 * s}, IM_COL32(235, 235, 235, 255), reason.c_str(), nullptr, wrap);
  ImVec2 k = fonts.measure(22 * s, hint);
  fonts.draw(dl, 22 * s, {(width - k.x) / 2, y + h.y + r.y + 60 * s}, IM_COL32(170, 170, 170, 255), hint);
}

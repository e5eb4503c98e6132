/*
 * Draws the recorder's current message as centred near-white text on a translucent dark box, and
 * nothing while that message is empty.
 */
#include "app/screen/RecordNotice.h"

#include <imgui.h>

#include <string>

#include "app/screen/UiCanvas.h"
#include "app/screen/UiFonts.h"
#include "app/record/Record.h"

void drawRecordNotice(ImDrawList& dl, const UiFonts& fonts, int width, int height) {
  const std::string text = record::notice(4.0);
  if (text.empty()) return;
  const UiCanvas canvas = UiCanvas::forWindow(width, height);
  const float s = canvas.scale, size = 30 * s;
  ImVec2 t = fonts.measure(size, text.c_str());
  // Centred in window pixels: text 400 wide in a 1000 wide window starts at 300.
  ImVec2 at{(width - t.x) / 2, 140 * s};  // below the top row of buttons, clear of the controls
  dl.AddRectFilled({at.x - 12 * s, at.y - 6 * s}, {at.x + t.x + 12 * s, at.y + t.y + 6 * s}, IM_COL32(0, 0, 0, 170), 6 * s);
  fonts.draw(dl, size, at, IM_COL32(255, 255, 255, 235), text.c_str());
}

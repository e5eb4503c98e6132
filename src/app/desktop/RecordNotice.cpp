/*
 * Draws the session recorder's current message centred on a dark rounded box, or nothing when
 * there is none.
 */
#include "app/desktop/RecordNotice.h"

#include <imgui.h>

#include <string>

#include "app/record/Record.h"

void drawRecordNotice(ImDrawList& dl, ImFont& font, int width, int height) {
  const std::string text = record::notice(4.0);
  if (text.empty()) return;
  // Scales with the window height: 20 pixels at 720, 30 at 1080.
  float size = 20.0f * height / 720;
  ImVec2 t = font.CalcTextSizeA(size, 1e9f, 0, text.c_str());
  ImVec2 at{(width - t.x) / 2, 0.13f * height};  // below the top row of buttons, clear of the controls
  dl.AddRectFilled({at.x - 12, at.y - 6}, {at.x + t.x + 12, at.y + t.y + 6}, IM_COL32(0, 0, 0, 170), 6);
  dl.AddText(&font, size, at, IM_COL32(255, 255, 255, 235), text.c_str());
}

/*
 * Draws the store's message to the player on a red box at the top, or nothing when it is empty.
 */
#include "app/desktop/SaveNotice.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "platform/store/PlayerPrefs.h"

void drawSaveNotice(ImDrawList& dl, ImFont& font, int width, int height) {
  const std::string text = Store::playerNotice();
  if (text.empty()) return;
  // A height of 720 gives 22.5; 1080 would give 33.75 and is held at 28.
  const float size = std::clamp(height / 32.0f, 12.0f, 28.0f);
  ImVec2 t = font.CalcTextSizeA(size, static_cast<float>(width) * 0.9f, static_cast<float>(width) * 0.9f, text.c_str());
  const float pad = size * 0.5f, x = (width - t.x) / 2, y = size * 0.6f;
  dl.AddRectFilled({x - pad, y - pad}, {x + t.x + pad, y + t.y + pad}, IM_COL32(150, 30, 25, 235), pad);
  dl.AddText(&font, size, {x, y}, IM_COL32(255, 255, 255, 255), text.c_str(), nullptr, static_cast<float>(width) * 0.9f);
}

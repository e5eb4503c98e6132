/*
 * Draws a red warning strip, centred at the top of the window, while there is a notice. The
 * storage text is kept until it is set again, so setting an empty string clears it.
 */
#include "app/screen/SaveNotice.h"

#include <imgui.h>

#include <string>

#include "app/screen/UiCanvas.h"
#include "app/screen/UiFonts.h"
#include "platform/store/PlayerPrefs.h"

namespace {
std::string gStorageNotice;
}  // namespace

void setStorageNotice(const std::string& text) { gStorageNotice = text; }

std::string saveNotice() {
  std::string own = Store::playerNotice();
  return own.empty() ? gStorageNotice : own;
}

void drawSaveNotice(ImDrawList& dl, const UiFonts& fonts, int width, int height) {
  const std::string text = saveNotice();
  if (text.empty()) return;
  const UiCanvas canvas = UiCanvas::forWindow(width, height);
  const float size = 32 * canvas.scale, wrap = static_cast<float>(width) * 0.9f;
  ImVec2 t = fonts.measure(size, text.c_str(), wrap);
  // At size 32 the pad is 16 and y is 19.2, so the strip starts 3.2 below the window's top.
  const float pad = size * 0.5f, x = (width - t.x) / 2, y = size * 0.6f;
  dl.AddRectFilled({x - pad, y - pad}, {x + t.x + pad, y + t.y + pad}, IM_COL32(150, 30, 25, 235), pad);
  fonts.draw(dl, size, {x, y}, IM_COL32(255, 255, 255, 255), text.c_str(), nullptr, wrap);
}

/*
 * Rewrites ImGui's display size and pointer from window units to drawable pixels for the frame.
 */
#include "app/screen/ImGuiPointer.h"

#include <imgui.h>

void ImGuiPointer::intoDrawablePixels(ImGuiIO& io, int drawableW, int drawableH) const {
  // Copied first: the scale is set to 1 below, before the fallback needs it.
  ImVec2 k = io.DisplayFramebufferScale;
  if (io.DisplaySize.x <= 0 || io.DisplaySize.y <= 0) return;  // minimised: nothing is drawn
  io.DisplaySize = {static_cast<float>(drawableW), static_cast<float>(drawableH)};
  io.DisplayFramebufferScale = {1, 1};
  if (known_) io.MousePos = {x_, y_};
  else if (ImGui::IsMousePosValid(&io.MousePos)) io.MousePos = {io.MousePos.x * k.x, io.MousePos.y * k.y};
}

#include "app/screen/MinimapPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/route/Guidance.h"

namespace {
ImU32 rgba(float r, float g, float b, float a) { return ImGui::ColorConvertFloat4ToU32({r, g, b, a}); }
}  // namespace

void paintMinimap(ImDrawList& dl, const Minimap& map, WidgetPainter::Box b, float s) {
  float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
  float half = std::min(b.x1 - b.x0, b.y1 - b.y0) / 2 - 6 * s;
  auto at = [&](Vector2 p) { return ImVec2{cx + p.x * half, cy - p.y * half}; };
  dl.PushClipRect({b.x0 + 4 * s, b.y0 + 4 * s}, {b.x1 - 4 * s, b.y1 - 4 * s}, true);
  static std::vector<ImVec2> line;  // kept from frame to frame: drawing the map allocates nothing
  line.clear();
  for (Vector2 p : map.road) line.push_back(at(p));
  if (line.size() >= 2) {
    dl.AddPolyline(line.data(), int(line.size()), rgba(0.05f, 0.05f, 0.07f, 0.9f), 0, 9 * s);
    dl.AddPolyline(line.data(), int(line.size()), rgba(0.85f, 0.86f, 0.9f, 1), 0, 5 * s);
  }
  if (map.goalShown) {
    // The objective, kept on the map's edge when it lies beyond it.
    Vector2 g = map.goal;
    float far = std::max(std::fabs(g.x), std::fabs(g.y));
    if (far > 0.92f) g = {g.x * 0.92f / far, g.y * 0.92f / far};
    dl.AddCircleFilled(at(g), 9 * s, rgba(0.05f, 0.3f, 0.08f, 1), 20);
    dl.AddCircleFilled(at(g), 6.5f * s, rgba(0.3f, 0.95f, 0.35f, 1), 20);
  }
  // The player: an arrowhead along its heading.
  float h = map.playerHeading * 3.14159265f / 180.0f;
  auto turned = [&](float x, float y) {  // x right, y up in the arrow's own frame
    float c = std::cos(h), sn = std::sin(h);
    ImVec2 p0 = at(map.player);
    return ImVec2{p0.x + (x * c + y * sn) * s, p0.y - (-x * sn + y * c) * s};
  };
  ImVec2 tip = turned(0, 14), left = turned(-9, -9), right = turned(9, -9), notch = turned(0, -4);
  dl.AddTriangleFilled(tip, right, notch, rgba(1, 0.55f, 0.1f, 1));
  dl.AddTriangleFilled(tip, notch, left, rgba(1, 0.55f, 0.1f, 1));
  dl.AddTriangle(tip, right, left, rgba(0.2f, 0.08f, 0, 1), 1.5f * s);
  dl.PopClipRect();
}

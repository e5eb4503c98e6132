/*
 * Paints a rounded mirror housing and queues the rear scene for its glass. The housing and view
 * steps derive the glass from the same rim and rounding, so they must get the same box and scale
 * to line up. Queuing only puts a request in the draw list; the callback carries it out when the
 * list is rendered, after converting the box to framebuffer pixels. Requests come from a pool that
 * is rewound each frame, which must not happen before the previous list has been rendered.
 */
#include "app/screen/MirrorPainter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "app/screen/WidgetPainter.h"
#include "platform/render/RearView.h"
#include "platform/vehicle/PlayerCamera.h"

namespace {

ImU32 col(Color c) { return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}); }
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The housing's rounding and the width of its rim round the glass.
float rounding(MirrorPainter::Box b, float s) { return std::min({(b.y1 - b.y0) * 0.3f, (b.x1 - b.x0) * 0.3f, 48 * s}); }
// A 400 by 100 box at scale 1 gets a rim of 7.5 and a rounding of 30, which leaves the glass a
// corner radius of 22.5.
float rim(MirrorPainter::Box b, float s) { return std::max(3 * s, std::min(b.y1 - b.y0, b.x1 - b.x0) * 0.075f); }

// Fills the corner of the glass outside its rounding (corner point p, rounding centre c,
// radius r, from angle a0 on a quarter turn) in the housing's colour.
void corner(ImDrawList& dl, ImVec2 p, ImVec2 c, float r, float a0, ImU32 colour) {
  constexpr int kSteps = 8;
  // Must match the writes below exactly: 10 vertices (the corner point and 9 on the arc) and 24
  // indices for a fan of 8 triangles.
  dl.PrimReserve(kSteps * 3, kSteps + 2);
  ImVec2 uv = dl._Data->TexUvWhitePixel;
  // Read after the reserve, which can restart the vertex numbering when 16-bit indices would run
  // out.
  auto base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
  dl.PrimWriteVtx(p, uv, colour);
  for (int i = 0; i <= kSteps; ++i) {
    float a = a0 + IM_PI * 0.5f * i / kSteps;
    dl.PrimWriteVtx({c.x + std::cos(a) * r, c.y + std::sin(a) * r}, uv, colour);
  }
  for (int i = 0; i < kSteps; ++i) {
    dl.PrimWriteIdx(base);
    dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
    dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
  }
}

}  // namespace

MirrorPainter::Box MirrorPainter::glass(Box b, float s) {
  float t = rim(b, s);
  return {b.x0 + t, b.y0 + t, b.x1 - t, b.y1 - t};
}

void MirrorPainter::housing(ImDrawList& dl, Box b, Color top, Color bottom, float s) {
  float r = rounding(b, s);
  Box g = glass(b, s);
  float gr = std::max(0.0f, r - rim(b, s));
  dl.AddRectFilled({b.x0, b.y0 + 6 * s}, {b.x1, b.y1 + 6 * s}, col({0, 0, 0, 0.35f * top.a}), r);  // drop shadow
  paintShaded(dl, b, top, bottom, r);
  dl.AddRect({b.x0 + 2 * s, b.y0 + 2 * s}, {b.x1 - 2 * s, b.y1 - 2 * s}, col({1, 1, 1, 0.2f * top.a}), r, 0, 2 * s);
  dl.AddRectFilled({g.x0, g.y0}, {g.x1, g.y1}, col({0.07f, 0.09f, 0.12f, top.a}), gr);
}

void MirrorPainter::view(ImDrawList& dl, const RearView& rv, Box b, Color top, Color bottom, float s, bool framed) {
  Box g = framed ? glass(b, s) : b;
  const Transform* vehicle = PlayerCamera::rearViewFrom();
  if (drawer_ && vehicle && g.x1 - g.x0 >= 1 && g.y1 - g.y0 >= 1) {
    Pending& p = next();
    p.drawer = &drawer_;
    p.view = rv.eyeFor(*vehicle);
    p.box = g;
    dl.AddCallback(&MirrorPainter::run, &p);
    dl.AddCallback(ImDrawCallback_ResetRenderState, nullptr);  // the widgets' own drawing state again
  }
  if (!framed) return;
  // The glass's rounded corners, its lip, and a faint sheen across it.
  float gr = std::max(0.0f, rounding(b, s) - rim(b, s)), h = b.y1 - b.y0;
  // The housing's shade at height y, so that the corner patches blend into the body around them.
  auto at = [&](float y) { return col(mix(top, bottom, std::clamp((y - b.y0) / std::max(1.0f, h), 0.0f, 1.0f))); };
  if (gr > 0.5f) {
    // With y pointing down, growing angles turn clockwise on screen: from pi the arc runs from the
    // glass's left edge to its top.
    corner(dl, {g.x0, g.y0}, {g.x0 + gr, g.y0 + gr}, gr, IM_PI, at(g.y0));
    corner(dl, {g.x1, g.y0}, {g.x1 - gr, g.y0 + gr}, gr, IM_PI * 1.5f, at(g.y0));
    corner(dl, {g.x1, g.y1}, {g.x1 - gr, g.y1 - gr}, gr, 0, at(g.y1));
    corner(dl, {g.x0, g.y1}, {g.x0 + gr, g.y1 - gr}, gr, IM_PI * 0.5f, at(g.y1));
  }
  dl.AddRect({g.x0, g.y0}, {g.x1, g.y1}, col({0, 0, 0, 0.7f * top.a}), gr, 0, 3 * s);
  float w = g.x1 - g.x0;
  for (auto [from, width, alpha] : {std::tuple{0.56f, 0.12f, 0.045f}, {0.72f, 0.04f, 0.04f}})
    dl.AddQuadFilled({g.x0 + w * from, g.y0 + 2 * s}, {g.x0 + w * (from + width), g.y0 + 2 * s},
                     {g.x0 + w * (from + width - 0.1f), g.y1 - 2 * s}, {g.x0 + w * (from - 0.1f), g.y1 - 2 * s},
                     col({1, 1, 1, alpha * top.a}));
}

MirrorPainter::Pending& MirrorPainter::next() {
  // Each Pending is allocated on its own, so growing the vector does not move those whose
  // addresses the draw list already holds.
  if (used_ == pending_.size()) pending_.push_back(std::make_unique<Pending>());
  return *pending_[used_++];
}

void MirrorPainter::run(const ImDrawList*, const ImDrawCmd* cmd) {
  const auto* p = static_cast<const Pending*>(cmd->UserCallbackData);
  const ImDrawData* dd = ImGui::GetDrawData();
  if (!p || !dd || !p->drawer || !*p->drawer) return;
  FrameRect r = frameRect(p->box, {dd->DisplayPos.x, dd->DisplayPos.y}, {dd->FramebufferScale.x, dd->FramebufferScale.y},
                          dd->DisplaySize.y);
  (*p->drawer)(p->view, r.x, r.y, r.width, r.height);
}

// Edges are rounded rather than sizes, so boxes that share an edge also share it in pixels. At
// scale 2 and display height 100, y from 10 to 30 gives rows 20 to 60 from the top, hence y 140
// and height 40.
MirrorPainter::FrameRect MirrorPainter::frameRect(Box b, Vector2 origin, Vector2 scale, float displayHeight) {
  auto px = [](float v) { return static_cast<int>(std::lround(v)); };
  int x0 = px((b.x0 - origin.x) * scale.x), x1 = px((b.x1 - origin.x) * scale.x);
  int top = px((b.y0 - origin.y) * scale.y), bottom = px((b.y1 - origin.y) * scale.y);
  return {x0, px(displayHeight * scale.y) - bottom, x1 - x0, bottom - top};
}

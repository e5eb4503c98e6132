/*
 * Fits the 1920x1080 layout into a window's safe area, converts rectangles between canvas and
 * window, and lists the canvases and indicator arrows to draw. The interface size and screen kept
 * here feed the shorter forWindow() overloads, so they must be set before those are called.
 */
#include "app/screen/UiCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/render/Marker.h"

namespace {
float gInterfaceSize = 1;
ScreenProfile gScreen;
bool usable(float size) { return size >= 0.5f && size <= 2.0f; }  // also false for NaN
}  // namespace

void UiCanvas::setInterfaceSize(float size) { gInterfaceSize = usable(size) ? size : 1.0f; }
float UiCanvas::currentInterfaceSize() { return gInterfaceSize; }

void UiCanvas::setScreen(const ScreenProfile& screen) { gScreen = screen; }
const ScreenProfile& UiCanvas::currentScreen() { return gScreen; }

UiCanvas UiCanvas::forWindow(int w, int h) { return forWindow(w, h, gInterfaceSize, gScreen); }
UiCanvas UiCanvas::forWindow(int w, int h, float interfaceSize) { return forWindow(w, h, interfaceSize, gScreen); }

// The tighter direction sets the scale and the other one grows: 2400x1080 without insets at size 1
// gives min(1.25, 1) = 1 and a canvas of 2400x1080. At size 0.8 the scale is 0.8 and the canvas
// 3000x1350.
UiCanvas UiCanvas::forWindow(int w, int h, float interfaceSize, const ScreenProfile& screen) {
  UiCanvas c;
  c.pixelsW = std::max(1, w);
  c.pixelsH = std::max(1, h);
  c.screen = screen;
  float k = screen.pixelsPerCss > 0 && std::isfinite(screen.pixelsPerCss) ? screen.pixelsPerCss : 1.0f;
  c.screen.pixelsPerCss = k;
  // Insets are kept to a third of the screen each way, whatever the page says.
  auto inset = [](float css, float k, int size) { return std::isfinite(css) ? std::clamp(css * k, 0.0f, size / 3.0f) : 0.0f; };
  // Opposite insets together take at most two thirds, so the safe area and the scale stay above
  // zero for the divisions below.
  float l = inset(screen.insetL, k, c.pixelsW), r = inset(screen.insetR, k, c.pixelsW);
  float t = inset(screen.insetT, k, c.pixelsH), b = inset(screen.insetB, k, c.pixelsH);
  float safeW = c.pixelsW - l - r, safeH = c.pixelsH - t - b;
  c.originX = l;
  c.originY = t;
  c.interfaceSize = usable(interfaceSize) ? interfaceSize : 1.0f;
  c.scale = std::min(safeW / 1920.0f, safeH / 1080.0f) * c.interfaceSize;
  c.width = safeW / c.scale;
  c.height = safeH / c.scale;
  // Needs the checked pixelsPerCss and the final scale: 44 CSS pixels at 3 pixels each and scale
  // 1.5 are 88 canvas units.
  c.minTarget = screen.touch ? c.cssToCanvas(ScreenProfile::kTouchTarget) : 0;
  return c;
}

UiCanvas::Box UiCanvas::toWindow(const Rect& r) const {
  // Flips y: at scale 1 on a 1080-high canvas, a 100-high rectangle at y 0 spans window rows 980
  // to 1080, plus the origin.
  return {originX + r.x * scale, originY + (height - r.y - r.h) * scale, originX + (r.x + r.w) * scale,
          originY + (height - r.y) * scale};
}

Rect UiCanvas::bannerRect(const ads::BannerRecord& b) const {
  // Dividing by the interface size cancels it out of the scale: in a 1920x1080 window at 0.8, a
  // 320-wide banner is 600 canvas units, times 0.8 = 480 pixels, as at size 1.
  const float kUnit = 1920.0f / 1280.0f / interfaceSize;
  float w = b.size.width == ads::AdSize::kFullWidth ? width : std::min(width, b.size.width * kUnit);
  float h = std::max(1, b.size.height) * kUnit;
  float x = (width - w) / 2, y = height - h;  // y: bottom edge, canvas origin bottom-left
  switch (b.position) {
    case ads::AdPosition::Top: break;
    case ads::AdPosition::Bottom: y = 0; break;
    case ads::AdPosition::TopLeft: x = 0; break;
    case ads::AdPosition::TopRight: x = width - w; break;
    case ads::AdPosition::BottomLeft: x = 0; y = 0; break;
    case ads::AdPosition::BottomRight: x = width - w; y = 0; break;
    case ads::AdPosition::Center: y = (height - h) / 2; break;
  }
  return {x, y, w, h};
}

void canvasesInDrawOrder(std::vector<GameObject*>& out) {
  out.clear();
  // The lambda is passed to itself in order to recurse. An inactive object cuts off its whole
  // subtree, and parents are listed before their children.
  auto find = [&](auto& self, GameObject& go) -> void {
    if (!go.activeInHierarchy()) return;
    if (go.GetComponent<Canvas>()) out.push_back(&go);
    for (auto& ch : go.children()) self(self, *ch);
  };
  Engine::get().forEachRoot([&](GameObject& root) { find(find, root); });
  // A stable insertion sort: a handful of canvases, mostly in order already, and no buffer
  // as std::stable_sort takes.
  auto order = [](const GameObject* go) { return go->GetComponent<Canvas>()->sortingOrder; };
  // The strict comparison keeps equal orders in hierarchy order: 0, 5, 0 moves the last one before
  // the 5 but not before the first 0.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && order(out[j - 1]) > order(out[j]); --j) std::swap(out[j - 1], out[j]);
}

void indicatingArrows(std::vector<GameObject*>& out) {
  out.clear();
  auto find = [&](auto& self, GameObject& go) -> void {
    if (!go.activeInHierarchy()) return;
    if (const Lamp* l = go.GetComponent<Lamp>()) {
      GameObject* arrow = l->dashboardArrow.get();
      bool indicator = l->role == LampRole::IndicatorLeft || l->role == LampRole::IndicatorRight;
      // Looks at the arrow's own switch, not its parents'. Lamps that share an arrow add it once.
      if (indicator && arrow && !arrow->activeSelf() && std::find(out.begin(), out.end(), arrow) == out.end())
        out.push_back(arrow);
    }
    for (auto& ch : go.children()) self(self, *ch);
  };
  Engine::get().forEachRoot([&](GameObject& root) { find(find, root); });
}

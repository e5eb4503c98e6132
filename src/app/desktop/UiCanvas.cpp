/*
 * Fits the widget canvas to a window and walks the scene for what is drawn on it. forWindow()
 * derives scale and canvas size together, so size times scale gives back the window's pixels, and
 * toWindow() and bannerRect() build on that. The interface size is one value shared by the whole
 * program, read when a canvas is made, so a later change does not reach canvases that already
 * exist. The two walks go depth first from the scene roots and leave out inactive branches.
 */
#include "app/desktop/UiCanvas.h"

#include <algorithm>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/render/Marker.h"

namespace {
float gInterfaceSize = 1;
bool usable(float size) { return size >= 0.5f && size <= 2.0f; }  // also false for NaN
}  // namespace

void UiCanvas::setInterfaceSize(float size) { gInterfaceSize = usable(size) ? size : 1.0f; }
float UiCanvas::currentInterfaceSize() { return gInterfaceSize; }

UiCanvas UiCanvas::forWindow(int w, int h) { return forWindow(w, h, gInterfaceSize); }

UiCanvas UiCanvas::forWindow(int w, int h, float interfaceSize) {
  UiCanvas c;
  // At least one pixel, so that the scale is above 0 when the sizes below are divided by it.
  c.pixelsW = std::max(1, w);
  c.pixelsH = std::max(1, h);
  c.interfaceSize = usable(interfaceSize) ? interfaceSize : 1.0f;
  // The tighter direction decides: a 2400x1080 window gives min(1.25, 1) = 1 and a canvas of
  // 2400x1080. At interface size 0.8 the same window gives scale 0.8 and a canvas of 3000x1350.
  c.scale = std::min(c.pixelsW / 1920.0f, c.pixelsH / 1080.0f) * c.interfaceSize;
  c.width = c.pixelsW / c.scale;
  c.height = c.pixelsH / c.scale;
  return c;
}

UiCanvas::Box UiCanvas::toWindow(const Rect& r) const {
  // The canvas counts y upwards and the window downwards, so the top edge comes from y + h: on a
  // 1080-high canvas at scale 1, y 0 and h 100 become 980 to 1080.
  return {r.x * scale, (height - r.y - r.h) * scale, (r.x + r.w) * scale, (height - r.y) * scale};
}

Rect UiCanvas::bannerRect(const ads::BannerRecord& b) const {
  // Dividing by the interface size cancels the factor in scale: at 0.8 a unit is 1.875 canvas
  // units, which is 1.5 pixels in a 1920x1080 window, the same as at 1.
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

std::vector<GameObject*> canvasesInDrawOrder() {
  std::vector<std::pair<int, GameObject*>> found;
  // The lambda gets itself as an argument because a lambda cannot call itself by its own name.
  auto find = [&](auto& self, GameObject& go) -> void {
    if (!go.activeInHierarchy()) return;
    if (auto* c = go.GetComponent<Canvas>()) found.push_back({c->sortingOrder, &go});
    for (auto& ch : go.children()) self(self, *ch);
  };
  for (GameObject* root : Engine::get().allRoots())
    if (root) find(find, *root);
  // Must be a stable sort: canvases of equal sorting order keep the order of the walk.
  std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<GameObject*> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

void indicatingArrows(std::vector<GameObject*>& out) {
  out.clear();
  auto find = [&](auto& self, GameObject& go) -> void {
    if (!go.activeInHierarchy()) return;
    if (const Lamp* l = go.GetComponent<Lamp>()) {
      GameObject* arrow = l->dashboardArrow.get();
      bool indicator = l->role == LampRole::IndicatorLeft || l->role == LampRole::IndicatorRight;
      // Lamps that share an arrow add it once, so it is listed a single time.
      if (indicator && arrow && !arrow->activeSelf() && std::find(out.begin(), out.end(), arrow) == out.end())
        out.push_back(arrow);
    }
    for (auto& ch : go.children()) self(self, *ch);
  };
  for (GameObject* root : Engine::get().allRoots())
    if (root) find(find, *root);
}

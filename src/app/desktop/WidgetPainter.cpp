/*
 * Draws the active canvases in sorting order and remembers where each widget landed. Painting goes
 * from parent to child and appends to hits_, so later entries lie on top; press and objectAt walk
 * that list backwards to let the topmost widget answer first. They therefore work on the layout of
 * the last draw. A press on a slider stores it with its box, and drag goes on from those two.
 */
#include "app/desktop/WidgetPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/desktop/SpriteStyle.h"
#include "platform/core/Engine.h"

namespace {

ImU32 col(Color c) { return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}); }

void shape(ImDrawList& dl, const SpriteStyle& st, Color c, WidgetPainter::Box b) {
  ImVec2 a{b.x0, b.y0}, z{b.x1, b.y1}, mid{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
  // Half the shorter side, so circles and rings stay round and inside a box of any proportions.
  float w = b.x1 - b.x0, h = b.y1 - b.y0, r = std::min(w, h) / 2;
  ImU32 fill = col(c), edge = col({c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a});
  switch (st.shape) {
    case SpriteShape::Rect:
      dl.AddRectFilled(a, z, fill);
      break;
    case SpriteShape::Rounded:
      dl.AddRectFilled(a, z, fill, std::min(12.0f, r * 0.4f));
      if (st.border) dl.AddRect(a, z, edge, std::min(12.0f, r * 0.4f), 0, 2.0f);
      break;
    case SpriteShape::Circle:
      dl.AddCircleFilled(mid, r, fill, 32);
      if (st.border) dl.AddCircle(mid, r, edge, 32, 2.0f);
      break;
    case SpriteShape::Ring:
      dl.AddCircle(mid, r * 0.85f, fill, 48, r * 0.22f);
      dl.AddLine({mid.x - r * 0.8f, mid.y}, {mid.x + r * 0.8f, mid.y}, fill, r * 0.12f);
      dl.AddLine(mid, {mid.x, mid.y + r * 0.8f}, fill, r * 0.12f);
      break;
    case SpriteShape::ArrowUp:
      dl.AddTriangleFilled({mid.x, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}, fill);
      break;
    case SpriteShape::ArrowLeft:
      dl.AddTriangleFilled({b.x0, mid.y}, {b.x1, b.y0}, {b.x1, b.y1}, fill);
      break;
    case SpriteShape::ArrowRight:
      dl.AddTriangleFilled({b.x1, mid.y}, {b.x0, b.y1}, {b.x0, b.y0}, fill);
      break;
  }
}

// Wraps the text to the box width, then places the block of lines vertically and each line
// sideways by the words found in the alignment name; centre is the fallback both ways. Nothing
// here clips, so a block taller than its box runs over the edge.
void text(ImDrawList& dl, ImFont& font, const Text& t, WidgetPainter::Box b, float scale, float alphaMul) {
  if (t.text.empty()) return;
  float size = std::max(6.0f, t.fontSize * scale);
  float wrap = std::max(1.0f, b.x1 - b.x0);
  const char* s = t.text.c_str();
  const char* end = s + t.text.size();
  struct Line { const char* a; const char* z; float w; };
  std::vector<Line> lines;
  while (s < end) {
    const char* brk = font.CalcWordWrapPositionA(size / font.FontSize, s, end, wrap);
    // Takes at least one byte, since a break at s itself would keep the loop from ever advancing.
    if (brk == s) brk = s + 1;
    // A newline inside the wrapped stretch ends the line early. The skip that follows eats a whole
    // run of spaces and newlines, so blank lines after some text take no height.
    const char* nl = std::find(s, brk, '\n');
    if (nl < brk) brk = nl;
    lines.push_back({s, brk, font.CalcTextSizeA(size, 1e9f, 0, s, brk).x});
    s = brk;
    while (s < end && (*s == ' ' || *s == '\n')) ++s;
  }
  const std::string& al = t.alignment;
  float total = size * static_cast<float>(lines.size());
  // Two lines of size 20 in a box from 100 to 200 make a total of 40: upper starts at 100, lower
  // at 160, anything else at 130.
  float y = al.find("upper") != std::string::npos || al.find("top") != std::string::npos ? b.y0
            : al.find("lower") != std::string::npos || al.find("bottom") != std::string::npos ? b.y1 - total
                                                                                               : (b.y0 + b.y1 - total) / 2;
  Color c = t.color;
  c.a *= alphaMul;
  for (auto& l : lines) {
    float x = al.find("left") != std::string::npos ? b.x0
              : al.find("right") != std::string::npos ? b.x1 - l.w : (b.x0 + b.x1 - l.w) / 2;
    // The shadow goes first so that the text covers it, and its alpha follows the text's so that
    // both fade together.
    dl.AddText(&font, size, {x + 1.5f, y + 1.5f}, col({0, 0, 0, 0.6f * c.a}), l.a, l.z);
    dl.AddText(&font, size, {x, y}, col(c), l.a, l.z);
    y += size;
  }
}

}  // namespace

// Scales from the 1920 by 1080 canvas, where y grows upwards, to window pixels, where it grows
// downwards. In a 960 by 540 window a rect at x 100, y 980, 200 wide and 100 high becomes the box
// 50, 0 to 150, 50.
WidgetPainter::Box WidgetPainter::toWindow(const Rect& r, int width, int height) {
  float sx = width / 1920.0f, sy = height / 1080.0f;
  return {r.x * sx, (1080.0f - r.y - r.h) * sy, (r.x + r.w) * sx, (1080.0f - r.y) * sy};
}

void WidgetPainter::draw(ImDrawList& dl, ImFont& font, int width, int height) {
  hits_.clear();
  // Canvases anywhere in the scenes (a level carries its own); one inside another is
  // drawn with its outer canvas.
  std::vector<std::pair<int, GameObject*>> canvases;
  auto find = [&](auto& self, GameObject& go) -> void {
    if (!go.activeInHierarchy()) return;
    if (auto* c = go.GetComponent<Canvas>()) {
      canvases.push_back({c->sortingOrder, &go});
      return;
    }
    for (auto& ch : go.children()) self(self, *ch);
  };
  for (GameObject* root : Engine::get().allRoots())
    if (root) find(find, *root);
  // A stable sort keeps canvases of equal order in the sequence they were found, so which one lies
  // on top does not change between draws.
  std::stable_sort(canvases.begin(), canvases.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [order, go] : canvases) paint(*go, dl, font, width, height, true);
  if (dragging_ && !dragging_->gameObject().activeInHierarchy()) dragging_.reset();
}

void WidgetPainter::paint(GameObject& go, ImDrawList& dl, ImFont& font, int width, int height, bool enabledParent) {
  if (!go.activeInHierarchy()) return;
  Box b = toWindow(canvasRect(go), width, height);
  float scale = height / 1080.0f;
  auto* button = go.GetComponent<Button>();
  auto* slider = go.GetComponent<Slider>();
  bool disabled = !enabledParent || (button && !button->interactable) || (slider && !slider->interactable);
  float dim = disabled ? 0.45f : 1.0f;
  if (auto* img = go.GetComponent<Image>(); img && img->enabled) {
    SpriteStyle st = spriteStyle(img->sprite);
    Color c = tint(st.fill, img->color);
    if (disabled) c = {c.r * 0.5f + 0.25f, c.g * 0.5f + 0.25f, c.b * 0.5f + 0.25f, c.a * 0.8f};
    ImVec2 mouse = ImGui::GetIO().MousePos;  // a button under the pointer lights up
    // The bounds are half-open as in press, so of two buttons that share an edge only one lights
    // up.
    if (button && !disabled && mouse.x >= b.x0 && mouse.x < b.x1 && mouse.y >= b.y0 && mouse.y < b.y1)
      c = {std::min(1.0f, c.r * 1.12f), std::min(1.0f, c.g * 1.12f), std::min(1.0f, c.b * 1.12f), c.a};
    Box fb = b;
    // Only the drawn box shrinks: at a fillAmount of 0.25 a box from 100 to 300 is painted up to
    // 150, while the hit box below keeps its full width.
    if (img->filled) fb.x1 = b.x0 + (b.x1 - b.x0) * std::clamp(img->fillAmount, 0.0f, 1.0f);
    if (fb.x1 > fb.x0 && c.a > 0.004f) shape(dl, st, c, fb);
  } else if (button) {
    Color c = spriteStyle("level_button").fill;
    if (disabled) c = {0.55f, 0.55f, 0.55f, 0.8f};
    shape(dl, spriteStyle("level_button"), c, b);
  }
  if (slider) {
    float cy = (b.y0 + b.y1) / 2, hh = (b.y1 - b.y0) * 0.18f;
    float range = slider->maxValue - slider->minValue;
    // Equal limits would divide by zero, so the knob then rests at the left end. Otherwise a value
    // of 3 between 1 and 5 puts it halfway.
    float f = range != 0 ? std::clamp((slider->value() - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
    float hx = b.x0 + (b.x1 - b.x0) * f;
    dl.AddRectFilled({b.x0, cy - hh}, {b.x1, cy + hh}, col({0.2f, 0.2f, 0.25f, 0.9f * dim}), hh);
    dl.AddRectFilled({b.x0, cy - hh}, {hx, cy + hh}, col({0.2f, 0.75f, 0.3f, dim}), hh);
    dl.AddCircleFilled({hx, cy}, (b.y1 - b.y0) * 0.42f, col({0.95f, 0.95f, 0.95f, dim}), 24);
  }
  if (auto* t = go.GetComponent<Text>(); t && t->enabled) text(dl, font, *t, b, scale, dim);
  bool blocks = false;
  if (auto* img = go.GetComponent<Image>(); img && img->enabled) {
    float area = (b.x1 - b.x0) * (b.y1 - b.y0);
    // Blocking takes a tinted alpha above a half and at least half the window's area, 259200
    // pixels at 960 by 540. An untinted panel_dim, at 0.45, lets presses through however large it
    // is.
    blocks = tint(spriteStyle(img->sprite).fill, img->color).a > 0.5f && area >= 0.5f * width * height;
  }
  if (button || slider || go.GetComponent<Image>())
    hits_.push_back({b, Ref<GameObject>(&go), Ref<Button>(button), Ref<Slider>(slider), blocks});
  // A disabled button's label looks disabled with it.
  bool childrenEnabled = enabledParent && !(button && !button->interactable);
  for (auto& ch : go.children()) paint(*ch, dl, font, width, height, childrenEnabled);
}

GameObject* WidgetPainter::objectAt(float x, float y) const {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
    if (x >= it->box.x0 && x < it->box.x1 && y >= it->box.y0 && y < it->box.y1)
      if (GameObject* go = it->object.get(); go && go->activeInHierarchy()) return go;
  return nullptr;
}

// Tells whether a widget took the press. Images that do not block are passed over, as is a slider
// that is not interactable, but the first active button ends the search whatever Click answers.
bool WidgetPainter::press(float x, float y) {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    const Box& b = it->box;
    if (x < b.x0 || x >= b.x1 || y < b.y0 || y >= b.y1) continue;
    if (Slider* s = it->slider.get(); s && s->interactable && s->gameObject().activeInHierarchy()) {
      dragging_ = Ref<Slider>(s);
      dragBox_ = b;
      setSlider(*s, b, x);
      return true;
    }
    if (Button* btn = it->button.get(); btn && btn->gameObject().activeInHierarchy()) return btn->Click();
    // A big opaque panel takes the press, so nothing behind it is pressed.
    if (it->blocks) return false;
  }
  return false;
}

void WidgetPainter::drag(float x) {
  if (Slider* s = dragging_.get()) setSlider(*s, dragBox_, x);
}

// In a box from 100 to 300 with values 0 to 10, x at 175 gives 0.375 and so 3.75, or 4 with
// wholeNumbers. The clamp holds the end value when the pointer leaves the box, and the width of at
// least 1 avoids a division by zero.
void WidgetPainter::setSlider(Slider& s, const Box& b, float x) {
  float f = std::clamp((x - b.x0) / std::max(1.0f, b.x1 - b.x0), 0.0f, 1.0f);
  float v = s.minValue + f * (s.maxValue - s.minValue);
  if (s.wholeNumbers) v = std::round(v);
  s.setValue(v);
}

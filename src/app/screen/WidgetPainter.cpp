/*
 * Walks the canvases' widget trees once a frame, paints them into an ImGui draw list and leaves
 * behind the hit boxes that presses are tested against. draw() resets the per-frame state and
 * starts paint() on the canvases in order; paint() recurses, handing down whether the ancestors
 * are enabled and whether something opaque lies behind. The boxes are stored in drawing order, so
 * press(), pressCancel() and objectAt() search from the back to meet the topmost widget first, and
 * they answer for the last drawn frame. The free functions turn a sprite style into shapes, with
 * sizes in canvas units multiplied by the canvas scale.
 */
#include "app/screen/WidgetPainter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/screen/LayoutCheck.h"
#include "app/screen/MinimapPainter.h"
#include "app/screen/MirrorPainter.h"
#include "app/screen/SpriteStyle.h"
#include "app/screen/TextLayout.h"
#include "app/screen/UiFonts.h"
#include "app/screen/UiPictures.h"
#include "app/record/Record.h"
#include "platform/core/Engine.h"
#include "platform/render/Marker.h"
#include "platform/render/RearView.h"
#include "platform/route/Guidance.h"
#include "platform/ui/OnScreenSwitch.h"

namespace {

ImU32 col(Color c) { return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}); }
Color scaled(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }
// Takes the brightness of the colour, squeezes it towards the middle and fades it a little: white
// becomes 0.82, 0.82, 0.84 and black 0.12, 0.12, 0.14, both at 85% of their alpha.
Color greyed(Color c) {
  float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return {l * 0.7f + 0.12f, l * 0.7f + 0.12f, l * 0.7f + 0.14f, c.a * 0.85f};
}

}  // namespace

void paintShaded(ImDrawList& dl, UiCanvas::Box b, Color top, Color bottom, float rounding) {
  // Remembers where this rectangle's vertices start, so that the recolouring below leaves shapes
  // already in the list alone.
  int first = dl.VtxBuffer.Size;
  dl.AddRectFilled({b.x0, b.y0}, {b.x1, b.y1}, IM_COL32_WHITE, rounding);
  ImGui::ShadeVertsLinearColorGradientKeepAlpha(&dl, first, dl.VtxBuffer.Size, {b.x0, b.y0}, {b.x0, b.y1}, col(top),
                                                 col(bottom));
  // The gradient keeps the white's alpha: put the colours' own alpha back.
  float a0 = top.a, a1 = bottom.a;
  for (int i = first; i < dl.VtxBuffer.Size; ++i) {
    ImDrawVert& v = dl.VtxBuffer[i];
    // The divisor is at least one pixel, so a box without height does not divide by zero. Halfway
    // down a box going from alpha 1 to 0.5, t is 0.5 and the alpha 0.75, stored as 191 of 255.
    float t = std::clamp((v.pos.y - b.y0) / std::max(1.0f, b.y1 - b.y0), 0.0f, 1.0f);
    unsigned a = static_cast<unsigned>(std::clamp(a0 + (a1 - a0) * t, 0.0f, 1.0f) * 255 + 0.5f);
    v.col = (v.col & ~IM_COL32_A_MASK) | (a << IM_COL32_A_SHIFT);
  }
}

namespace {

void button(ImDrawList& dl, WidgetPainter::Box b, Color top, Color bottom, float s, bool hover) {
  // The radius is limited by both sides as well as by 22 canvas units: at scale 1 a 200 by 60
  // button gets 15, a quarter of its height.
  float h = b.y1 - b.y0, w = b.x1 - b.x0, r = std::min({h * 0.25f, w * 0.25f, 22 * s});
  if (hover) {
    top = scaled(top, 1.1f);
    bottom = scaled(bottom, 1.1f);
  }
  // Drawn first so that it lies under the face. Its strength follows the button's alpha, so a
  // fading button takes its shadow along.
  dl.AddRectFilled({b.x0, b.y0 + 5 * s}, {b.x1, b.y1 + 5 * s}, col({0, 0, 0, 0.35f * top.a}), r);  // drop shadow
  paintShaded(dl, b, top, bottom, r);
  dl.AddRect({b.x0 + 3 * s, b.y0 + 3 * s}, {b.x1 - 3 * s, b.y1 - 3 * s}, col({1, 1, 1, 0.22f * top.a}), r * 0.8f, 0,
             2 * s);
  dl.AddRect({b.x0, b.y0}, {b.x1, b.y1}, col(scaled(bottom, 0.55f)), r, 0, 2.5f * s);
}

void panel(ImDrawList& dl, WidgetPainter::Box b, Color top, Color bottom, float s, bool fullScreen) {
  // A panel over the whole window has square corners and no edge; rounded ones would let what is
  // behind show in the window's corners.
  if (fullScreen) {
    paintShaded(dl, b, top, bottom, 0);
    return;
  }
  float r = std::min({(b.y1 - b.y0) * 0.2f, (b.x1 - b.x0) * 0.2f, 26 * s});
  paintShaded(dl, b, top, bottom, r);
  dl.AddRect({b.x0, b.y0}, {b.x1, b.y1}, col({1, 1, 1, 0.28f * top.a}), r, 0, 2 * s);
}

// A pause, result or question screen: what lies behind dimmed, and a card round what the
// screen shows (`content`: its shown children), so the title, the figures and the buttons
// read as one dialog.
void backdrop(ImDrawList& dl, WidgetPainter::Box b, Color dim, const UiCanvas& cv, const Rect& content) {
  paintShaded(dl, b, dim, dim, 0);
  // shownChildren() gives an empty rectangle when no child is shown; then the screen is dimmed
  // without a card.
  if (content.w <= 0 || content.h <= 0) return;
  constexpr float kMargin = 50;
  // The card stays 10 units inside the canvas: content starting at x = 30 would put its left side
  // at -20, so it is moved to 10.
  float x0 = std::max(10.0f, content.x - kMargin), x1 = std::min(cv.width - 10, content.x + content.w + kMargin);
  float y0 = std::max(10.0f, content.y - kMargin), y1 = std::min(cv.height - 10, content.y + content.h + kMargin);
  panel(dl, cv.toWindow({x0, y0, x1 - x0, y1 - y0}), {0.09f, 0.14f, 0.26f, 0.96f}, {0.05f, 0.08f, 0.16f, 0.96f},
        cv.scale, false);
}

// The rectangle round the shown children of a widget (canvas units); empty when none shows.
Rect shownChildren(const GameObject& go, const UiCanvas& cv) {
  // Starts inside out, so the first shown child sets all four sides. With none shown x1 stays
  // below x0, which the return turns into the empty rectangle.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& ch : go.children()) {
    if (!ch->activeSelf()) continue;
    Rect r = cv.rectOf(*ch);
    x0 = std::min(x0, r.x), y0 = std::min(y0, r.y), x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
  }
  return x1 > x0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{0, 0, 0, 0};
}

void picture(ImDrawList& dl, const SpriteStyle& st, WidgetPainter::Box b, Color c, float fill, float turnDeg) {
  UiPicture* pic = uiPicture(st.picture);
  if (!pic) return;
  float w = b.x1 - b.x0, h = b.y1 - b.y0, ua = 0, va = 0, ub = 1, vb = 1;
  float kw = w / pic->width, kh = h / pic->height;
  ensureUiTexture(*pic, st.stretch ? std::max(kw, kh) : std::min(kw, kh));  // covering, or fitted inside
  // The box's width-to-height ratio divided by the picture's. Above 1 the box is the wider of the
  // two, below 1 the narrower.
  float shape = (w / std::max(1.0f, h)) / (static_cast<float>(pic->width) / pic->height);
  if (!st.stretch) {  // fitted inside, centred, keeping the picture's shape
    // The smaller ratio lets both sides fit: a 200 by 100 picture in a 400 by 100 box keeps k = 1
    // and gets 100 pixels free on either side.
    float k = std::min(w / pic->width, h / pic->height);
    float pw = pic->width * k, ph = pic->height * k;
    b = {b.x0 + (w - pw) / 2, b.y0 + (h - ph) / 2, b.x0 + (w + pw) / 2, b.y0 + (h + ph) / 2};
  } else if (shape > 1) {  // covering the rectangle: the picture's top and bottom are cut
    // A 200 by 100 picture covering a 400 by 100 box has shape 2, so va = 0.25 and vb = 0.75: the
    // middle half of its height is shown.
    va = (1 - 1 / shape) / 2;
    vb = 1 - va;
  } else {  // or its sides
    ua = (1 - shape) / 2;
    ub = 1 - ua;
  }
  float f = std::clamp(fill, 0.0f, 1.0f);
  ImTextureID tex = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(pic->texture));
  if (std::fabs(turnDeg) > 0.01f) {  // turned about its centre, clockwise on screen
    float a = turnDeg * 3.14159265f / 180.0f, c0 = std::cos(a), s0 = std::sin(a);
    float mx = (b.x0 + b.x1) / 2, my = (b.y0 + b.y1) / 2, hw = (b.x1 - b.x0) / 2, hh = (b.y1 - b.y0) / 2;
    // Window y runs downwards, so a positive angle turns clockwise: at 90 degrees the top left
    // corner (-hw, -hh) lands at (hh, -hw) from the centre, on the upper right.
    auto p = [&](float x, float y) { return ImVec2{mx + x * c0 - y * s0, my + x * s0 + y * c0}; };
    dl.AddImageQuad(tex, p(-hw, -hh), p(hw, -hh), p(hw, hh), p(-hw, hh), {ua, va}, {ub, va}, {ub, vb}, {ua, vb}, col(c));
    return;
  }
  // The fill shortens the rectangle and the texture range together, so the picture is cut off at
  // the right and not squeezed.
  dl.AddImage(tex, {b.x0, b.y0}, {b.x0 + (b.x1 - b.x0) * f, b.y1}, {ua, va}, {ua + (ub - ua) * f, vb}, col(c));
}

// A picture in a button's frame: shadow, rounded picture, edge; lit while pointed at.
void card(ImDrawList& dl, const SpriteStyle& st, WidgetPainter::Box b, Color c, float s, bool hover, bool disabled) {
  UiPicture* pic = uiPicture(st.picture);
  float r = std::min({(b.y1 - b.y0) * 0.12f, (b.x1 - b.x0) * 0.12f, 22 * s});
  dl.AddRectFilled({b.x0, b.y0 + 6 * s}, {b.x1, b.y1 + 6 * s}, col({0, 0, 0, 0.35f * c.a}), r);
  // Without its picture a card still shows its shadow and edge.
  if (pic) {
    ensureUiTexture(*pic, std::max((b.x1 - b.x0) / pic->width, (b.y1 - b.y0) / pic->height));
    // The whole texture is mapped onto the card, so the picture takes the card's shape; picture()
    // crops or fits instead.
    dl.AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(pic->texture)), {b.x0, b.y0}, {b.x1, b.y1},
                       {0, 0}, {1, 1}, col(hover ? scaled(c, 1.12f) : c), r);
  }
  if (disabled)  // a locked card: its picture greyed out under a veil
    dl.AddRectFilled({b.x0, b.y0}, {b.x1, b.y1}, col({0.30f, 0.31f, 0.34f, 0.72f * c.a}), r);
  Color edge = disabled ? Color{0.6f, 0.6f, 0.62f, 0.7f * c.a} : hover ? Color{1, 0.85f, 0.3f, c.a} : Color{1, 1, 1, 0.85f * c.a};
  dl.AddRect({b.x0, b.y0}, {b.x1, b.y1}, col(edge), r, 0, (hover ? 5 : 3.5f) * s);
}

// How a widget's image (or plain button) is drawn this frame.
struct Look {
  // Held by reference: a Look must not outlive the style it was made from. paint() builds one just
  // for the drawLook() call.
  const SpriteStyle& style;
  Color top, bottom;  // its shading, tinted (and greyed when disabled)
  Color colour;       // the image's own colour
  bool hover, disabled, fullScreen;
  float fill, turnDeg;
  Rect content;  // a backdrop's card goes round this
};

void drawLook(ImDrawList& dl, const Look& k, WidgetPainter::Box fb, const UiCanvas& cv) {
  float s = cv.scale;
  switch (k.style.kind) {
    case SpriteKind::Button: button(dl, fb, k.top, k.bottom, s, k.hover); break;
    case SpriteKind::Panel: panel(dl, fb, k.top, k.bottom, s, k.fullScreen); break;
    case SpriteKind::Picture: picture(dl, k.style, fb, k.hover ? scaled(k.top, 1.15f) : k.top, k.fill, k.turnDeg); break;
    // Gets the image's own colour and not the greyed shading, because card() shows the disabled
    // state itself with a veil.
    case SpriteKind::Card: card(dl, k.style, fb, k.colour, s, k.hover, k.disabled); break;
    case SpriteKind::Flat: {
      // A flat style counts as a bar when its top and bottom differ in red; otherwise its corners
      // are square.
      float round = k.style.top.r != k.style.bottom.r ? (fb.y1 - fb.y0) / 2 : 0;  // bars are rounded
      paintShaded(dl, fb, k.top, k.bottom, round);
    } break;
    case SpriteKind::Mirror: MirrorPainter::housing(dl, fb, k.top, k.bottom, s); break;
    case SpriteKind::Backdrop: backdrop(dl, fb, k.top, cv, k.content); break;
  }
}

void text(ImDrawList& dl, const UiFonts& fonts, const Text& t, const TextBlock& block, const Rect& r, const UiCanvas& cv,
          float alphaMul, bool backed) {
  WidgetPainter::Box b = cv.toWindow(r);
  float size = block.size * cv.scale;
  Color c = t.color;
  c.a *= alphaMul;
  Color edge = outlineFor(t.color);
  edge.a = 0.9f * c.a;
  float e = std::max(1.0f, 2.2f * cv.scale);
  // The lines hold offsets into this string, so the block must have been laid out from the same
  // text.
  const char* s = t.text.c_str();
  for (auto& l : block.lines) {
    ImVec2 p{b.x0 + l.x * cv.scale, b.y0 + l.y * cv.scale};
    if (!backed) {  // nothing opaque behind: an edge keeps the text readable over the world
      // At scale 0.5 the edge is 1.1 pixels wide and 8 copies do; at scale 1 it is 2.2 pixels and
      // takes 16.
      int copies = e <= 1.5f ? 8 : 16;  // round about the letters; a wide edge needs more to stay round
      for (int i = 0; i < copies; ++i) {
        float a = 6.2831853f * i / copies;
        fonts.draw(dl, size, {p.x + e * std::cos(a), p.y + e * std::sin(a)}, col(edge), s + l.begin, s + l.end);
      }
    } else {
      fonts.draw(dl, size, {p.x + e * 0.7f, p.y + e * 0.9f}, col({0, 0, 0, 0.35f * c.a}), s + l.begin, s + l.end);
    }
    fonts.draw(dl, size, p, col(c), s + l.begin, s + l.end);
  }
}

// A picture flush with an edge of the canvas reaches out to the screen's edge, past the
// safe area's inset (a panel's backdrop under a phone's notch).
WidgetPainter::Box bleed(WidgetPainter::Box b, const UiCanvas& cv) {
  const float right = cv.originX + cv.width * cv.scale, bottom = cv.originY + cv.height * cv.scale;
  // Half a pixel of tolerance absorbs rounding from the scaling. With an inset of 80 pixels a box
  // starting at 80.3 is drawn from 0, while one starting at 100 stays where it is.
  if (b.x0 <= cv.originX + 0.5f) b.x0 = std::min(b.x0, 0.0f);
  if (b.y0 <= cv.originY + 0.5f) b.y0 = std::min(b.y0, 0.0f);
  if (b.x1 >= right - 0.5f) b.x1 = std::max(b.x1, static_cast<float>(cv.pixelsW));
  if (b.y1 >= bottom - 0.5f) b.y1 = std::max(b.y1, static_cast<float>(cv.pixelsH));
  return b;
}

void slider(ImDrawList& dl, const Slider& sl, WidgetPainter::Box b, float s, float dim) {
  // A slider grown to a thumb's height on a touch screen keeps its drawn thickness.
  float cy = (b.y0 + b.y1) / 2, half = std::min(b.y1 - b.y0, 56 * s) / 2;
  b.y0 = cy - half;
  b.y1 = cy + half;
  float hh = (b.y1 - b.y0) * 0.2f;
  float range = sl.maxValue - sl.minValue;
  // A slider whose limits are equal shows its knob at the left end, avoiding a division by zero.
  // With limits -1 and 1, a value of 0.5 gives f = 0.75.
  float f = range != 0 ? std::clamp((sl.value() - sl.minValue) / range, 0.0f, 1.0f) : 0.0f;
  float hx = b.x0 + (b.x1 - b.x0) * f, kr = (b.y1 - b.y0) * 0.45f;
  dl.AddRectFilled({b.x0, cy - hh}, {b.x1, cy + hh}, col({0.05f, 0.07f, 0.12f, 0.9f * dim}), hh);
  dl.AddRect({b.x0, cy - hh}, {b.x1, cy + hh}, col({1, 1, 1, 0.25f * dim}), hh, 0, 1.5f * s);
  dl.AddRectFilled({b.x0, cy - hh}, {hx, cy + hh}, col({0.95f, 0.55f, 0.12f, dim}), hh);
  dl.AddCircleFilled({hx, cy + 3 * s}, kr, col({0, 0, 0, 0.3f * dim}), 24);
  dl.AddCircleFilled({hx, cy}, kr, col({0.97f, 0.97f, 0.97f, dim}), 24);
  dl.AddCircle({hx, cy}, kr, col({0.55f, 0.2f, 0.05f, dim}), 24, 2.5f * s);
}

}  // namespace

const TextBlock& WidgetPainter::laidOut(const Text& t, const Rect& r) {
  // Keyed by the widget's address. Should another text turn up at the same address, the comparison
  // below notices its different content. The returned block stays valid until draw() drops the
  // entry.
  LaidOut& l = layouts_[&t];
  if (l.text != t.text || l.fontSize != t.fontSize || l.alignment != t.alignment || l.rect.x != r.x ||
      l.rect.y != r.y || l.rect.w != r.w || l.rect.h != r.h) {
    l.text = t.text;
    l.fontSize = t.fontSize;
    l.alignment = t.alignment;
    l.rect = r;
    layoutText(t.text, t.fontSize, t.alignment, r, l.block);
  }
  // Stamped on unchanged texts too, or the sweep in draw() would drop lines still in use.
  l.lastFrame = frame_;
  return l.block;
}

void WidgetPainter::draw(ImDrawList& dl, const UiFonts& fonts, int width, int height) {
  // The sweep runs every 600th frame, so lines can outlive the limit: a text last drawn in frame 1
  // is 599 frames old at the first sweep and goes at the second, in frame 1200.
  if (++frame_ % kForgetFrames == 0)  // texts not drawn for a while (gone, or hidden) give their lines back
    std::erase_if(layouts_, [&](const auto& e) { return frame_ - e.second.lastFrame > kForgetFrames; });
  hits_.clear();
  backdrop_ = false;
  UiCanvas canvas = UiCanvas::forWindow(width, height);
  blinking_.clear();
  mirrors_.begin();
  // Filled before any painting, since paint() looks hidden arrows up in this list. In the dark
  // half of the beat it stays empty and they remain hidden.
  if (Lamp::blinkLit(static_cast<float>(Engine::get().time()))) indicatingArrows(blinking_);
  canvasesInDrawOrder(canvases_);
  for (GameObject* go : canvases_) paint(*go, dl, fonts, canvas, true, false);
  // A slider hidden in mid-drag is let go, so further pointer movement does not change it.
  if (dragging_ && !dragging_->gameObject().activeInHierarchy()) dragging_.reset();
}

void WidgetPainter::paint(GameObject& go, ImDrawList& dl, const UiFonts& fonts, const UiCanvas& cv, bool enabledParent,
                          bool backed) {
  // An indicating arrow is hidden by the HUD yet drawn in the lit half of the beat; it
  // takes no presses.
  bool lit = !go.activeSelf() && go.parent() && go.parent()->activeInHierarchy() &&
             std::find(blinking_.begin(), blinking_.end(), &go) != blinking_.end();
  // Leaves out the whole subtree and its hit boxes, so what is not shown cannot be pressed.
  if ((!go.activeInHierarchy() && !lit) || OnScreenSwitch::offScreen(go)) return;
  Rect r = cv.rectOf(go);
  Box b = cv.toWindow(r);
  float s = cv.scale;
  auto* btn = go.GetComponent<Button>();
  auto* sl = go.GetComponent<Slider>();
  bool disabled = !enabledParent || (btn && !btn->interactable) || (sl && !sl->interactable);
  auto* img = go.GetComponent<Image>();
  bool drawn = img && img->enabled;
  const auto* rearView = go.GetComponent<RearView>();
  // A rear view with neither image nor button is drawn here without housing colours. Otherwise its
  // view is drawn after the look below, to lie on top of it.
  if (rearView && !drawn && !btn) mirrors_.view(dl, *rearView, b, {}, {}, s, false);
  if (drawn || btn) {
    static const std::string kButton = "button";
    const SpriteStyle& st = spriteStyle(drawn ? img->sprite : kButton);
    Color c = drawn ? img->color : Color{1, 1, 1, 1};
    Color top = tint(st.top, c), bottom = tint(st.bottom, c);
    if (disabled) {
      top = greyed(top);
      bottom = greyed(bottom);
    }
    ImVec2 m = ImGui::GetIO().MousePos;  // a button under the pointer lights up
    // The right and bottom sides are excluded, so two buttons sharing an edge do not light up
    // together.
    bool hover = btn && !disabled && m.x >= b.x0 && m.x < b.x1 && m.y >= b.y0 && m.y < b.y1;
    bool flushPicture = st.kind == SpriteKind::Picture || st.kind == SpriteKind::Card;
    Box fb = btn || sl || flushPicture ? b : bleed(b, cv);
    bool filled = drawn && img->filled;
    // Other kinds are shortened here; a Picture keeps its box, because picture() cuts the texture
    // along with it.
    if (filled && st.kind != SpriteKind::Picture)
      fb.x1 = b.x0 + (b.x1 - b.x0) * std::clamp(img->fillAmount, 0.0f, 1.0f);
    bool fullScreen = fb.x0 <= 0.5f && fb.y0 <= 0.5f && fb.x1 >= cv.pixelsW - 0.5f && fb.y1 >= cv.pixelsH - 0.5f;
    if (filled && st.kind == SpriteKind::Flat && fb.x1 < b.x1)  // the empty part of a bar
      paintShaded(dl, b, {0.03f, 0.04f, 0.07f, 0.75f * top.a}, {0.03f, 0.04f, 0.07f, 0.75f * top.a}, (b.y1 - b.y0) / 2);
    // A bar with nothing in it or an image as good as transparent is not drawn. It still gets its
    // hit box further down.
    if (fb.x1 > fb.x0 && std::max(top.a, bottom.a) > 0.004f)
      drawLook(dl, {st, top, bottom, c, hover, disabled, fullScreen, filled ? img->fillAmount : 1,
                    -go.transform().eulerAngles().z,
                    st.kind == SpriteKind::Backdrop ? shownChildren(go, cv) : Rect{0, 0, 0, 0}}, fb, cv);
    if (st.kind == SpriteKind::Backdrop) backdrop_ = true;
    if (rearView) mirrors_.view(dl, *rearView, b, top, bottom, s, st.kind == SpriteKind::Mirror);
    bool picture = st.kind == SpriteKind::Picture || st.kind == SpriteKind::Card;
    // Passed by value, so this reaches the widget's own text and its descendants but not its
    // siblings.
    if (!picture && std::min(top.a, bottom.a) >= 0.9f) backed = true;
  }
  if (sl) slider(dl, *sl, b, s, disabled ? 0.45f : 1.0f);
  if (auto* map = go.GetComponent<Minimap>()) paintMinimap(dl, *map, b, s);
  if (auto* t = go.GetComponent<Text>(); t && t->enabled && !t->text.empty())
    text(dl, fonts, *t, laidOut(*t, r), r, cv, disabled ? 0.5f : 1.0f, backed);
  bool blocks = false;
  if (drawn) {
    const SpriteStyle& st = spriteStyle(img->sprite);
    float area = (b.x1 - b.x0) * (b.y1 - b.y0);
    // In a 1920 by 1080 window half the area is 1,036,800 pixels: an opaque 1200 by 900 panel
    // blocks, a 1000 by 1000 one does not.
    blocks = tint(midColor(st), img->color).a > 0.5f && area >= 0.5f * cv.pixelsW * cv.pixelsH;
  }
  // Added before the children, so they count as lying above their parent. The box is the widget's
  // own, without the bleed to the screen's edge or the cut of a filled bar.
  if ((btn || sl || img) && !lit) hits_.push_back({b, Ref<GameObject>(&go), Ref<Button>(btn), Ref<Slider>(sl), blocks});
  // A disabled button's label looks disabled with it.
  bool childrenEnabled = enabledParent && !(btn && !btn->interactable);
  // A child with its own Canvas is left to the canvas list in draw(); painting it here as well
  // would draw it twice.
  for (auto& ch : go.children())
    if (!ch->GetComponent<Canvas>()) paint(*ch, dl, fonts, cv, childrenEnabled, backed);
}

GameObject* WidgetPainter::objectAt(float x, float y) const {
  // Widgets hidden or gone since the frame was drawn are passed over, and the search goes on to
  // what lies beneath.
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
    if (x >= it->box.x0 && x < it->box.x1 && y >= it->box.y0 && y < it->box.y1)
      if (GameObject* go = it->object.get(); go && go->activeInHierarchy()) return go;
  return nullptr;
}

bool WidgetPainter::press(float x, float y) {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    const Box& b = it->box;
    if (x < b.x0 || x >= b.x1 || y < b.y0 || y >= b.y1) continue;
    // A disabled slider does not take the press; the search carries on with its button, if it has
    // one, and then with what lies below.
    if (Slider* s = it->slider.get(); s && s->interactable && s->gameObject().activeInHierarchy()) {
      dragging_ = Ref<Slider>(s);
      // The box is kept for the whole drag, so drag() needs just x and the pointer may wander off
      // the slider.
      dragBox_ = b;
      setSlider(*s, b, x);
      return true;
    }
    // Unlike pressCancel(), this does not test interactable: the topmost shown button ends the
    // search, and Click() gives the answer.
    if (Button* btn = it->button.get(); btn && btn->gameObject().activeInHierarchy()) {
      record::press(*btn);
      return btn->Click();
    }
    // A big opaque panel takes the press, so nothing behind it is pressed.
    if (it->blocks) return false;
  }
  return false;
}

bool WidgetPainter::pressCancel() {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    if (Button* btn = it->button.get(); btn && btn->cancel && btn->interactable && btn->gameObject().activeInHierarchy()) {
      record::press(*btn);
      return btn->Click();
    }
    // Checked after the entry's own button. A panel's children come up before the panel itself, so
    // its cancel button is found before the panel ends the search.
    if (it->blocks) return false;  // what lies behind a big panel cannot be pressed now
  }
  return false;
}

void WidgetPainter::drag(float x) {
  if (Slider* s = dragging_.get()) setSlider(*s, dragBox_, x);
}

void WidgetPainter::setSlider(Slider& s, const Box& b, float x) {
  // Past either end of the box the value stays at that limit. In a box from 100 to 300, x = 250
  // gives 0.75; with limits 0 and 10 that is 7.5, or 8 in whole numbers.
  float f = std::clamp((x - b.x0) / std::max(1.0f, b.x1 - b.x0), 0.0f, 1.0f);
  float v = s.minValue + f * (s.maxValue - s.minValue);
  if (s.wholeNumbers) v = std::round(v);
  // Recorded after the rounding, so the record holds the same value that the slider is given.
  record::slide(s, v);
  s.setValue(v);
}

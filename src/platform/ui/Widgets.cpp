/*
 * Implements selection, clicks, slider values and rectangle layout for the widgets, and registers
 * their fields by name. canvasRect works from the outermost rectangle inwards, each object laid
 * out within its parent's result, and a minPressable above zero switches on the touch rules.
 * Slider has a silent way to set its value and a notifying one built on top of it.
 */
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"

namespace {
Ref<GameObject>& selected() {
  static Ref<GameObject> s;
  return s;
}
}  // namespace

GameObject* EventSystem::currentSelectedGameObject() { return selected().get(); }
void EventSystem::SetSelectedGameObject(GameObject* go) { selected().reset(go); }

// Does nothing and returns false unless the button is attached, active, interactable and not
// destroyed; attachment is tested first because gameObject() is used next. The selection is set
// before the listeners run, so they can read this button as the selected object.
bool Button::Click() {
  if (!gameObjectPtr() || !gameObject().activeInHierarchy() || !interactable || isDestroyed()) return false;
  EventSystem::SetSelectedGameObject(&gameObject());
  onClick.Invoke();
  return true;
}

void Slider::SetValueWithoutNotify(float v) {
  // Ordering the two bounds lets a reversed slider, with minValue 10 and maxValue 0, clamp
  // correctly.
  v = Mathf::Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  value_ = v;
}

void Slider::setValue(float v) {
  float before = value_;
  SetValueWithoutNotify(v);
  // Compares the stored values, not the input: with whole numbers, moving from 3 to 3.2 rounds
  // back to 3 and notifies nobody.
  if (value_ != before) onValueChanged.Invoke(Value{static_cast<double>(value_)});
}

namespace {
constexpr float kLayoutWidth = 1920;  // the width screens are laid out for
constexpr float kSideGroup = 560;     // from the middle: a widget this far out belongs to a side
}  // namespace

Rect canvasRect(const GameObject& go, float canvasW, float canvasH, float minPressable) {
  auto* rt = dynamic_cast<const RectTransform*>(&go.transform());
  Rect parent{0, 0, canvasW, canvasH};
  // The climb ends at the first parent without a RectTransform, and the whole canvas then serves
  // as the parent rectangle.
  if (go.parent() && dynamic_cast<const RectTransform*>(&go.parent()->transform()))
    parent = canvasRect(*go.parent(), canvasW, canvasH, minPressable);
  if (!rt) return parent;
  float ax0 = parent.x + parent.w * rt->anchorMin.x, ay0 = parent.y + parent.h * rt->anchorMin.y;
  float ax1 = parent.x + parent.w * rt->anchorMax.x, ay1 = parent.y + parent.h * rt->anchorMax.y;
  const bool touch = minPressable > 0;
  // touchSize replaces sizeDelta as a pair as soon as either part is non-zero.
  Vector2 size = touch && (rt->touchSize.x != 0 || rt->touchSize.y != 0) ? rt->touchSize : rt->sizeDelta;
  // Size adds to the span between the anchors: anchors 0 and 1 in a 1920 wide parent with size
  // -100 give 1820. With equal anchors the size stands alone.
  float w = (ax1 - ax0) + size.x, h = (ay1 - ay0) + size.y;
  Vector2 p = rt->anchoredPosition();
  if (touch) p = {p.x + rt->touchMove.x, p.y + rt->touchMove.y};
  // A phone wider than the layout: a side group of a centred, full-width layout (far from
  // the middle) keeps its distance from its own side, so the groups spread to the sides.
  const bool centred = rt->anchorMin.x == 0.5f && rt->anchorMax.x == 0.5f;
  // On a 2340 wide canvas the shift is 210, so a group at -700 moves to -910 while one at 300
  // stays. The parent must span the canvas, which keeps items inside a narrower, already shifted
  // group from moving twice.
  if (touch && centred && canvasW > kLayoutWidth && parent.w >= canvasW - 0.5f && std::abs(p.x) >= kSideGroup)
    p.x += std::copysign((canvasW - kLayoutWidth) / 2, p.x);
  // The pivot sits at the anchor reference point plus the anchored position.
  float px = ax0 + (ax1 - ax0) * rt->pivot.x + p.x, py = ay0 + (ay1 - ay0) * rt->pivot.y + p.y;
  // Steps back from the pivot to the corner: pivot 0.5, width 200 and px 960 give x 860.
  Rect r{px - w * rt->pivot.x, py - h * rt->pivot.y, w, h};
  if (touch && (go.GetComponent<Button>() || go.GetComponent<Slider>())) {
    // Grown about its centre; what it holds is laid out in the grown rectangle.
    float gw = std::max(0.0f, minPressable - r.w), gh = std::max(0.0f, minPressable - r.h);
    // Each axis grows by itself: with minPressable 90, a width of 60 gains 30 and x moves back by
    // 15, while a width of 120 is unchanged.
    r = {r.x - gw / 2, r.y - gh / 2, r.w + gw, r.h + gh};
  }
  return r;
}

void RectTransform::Register(TypeBuilder<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin);
  t.field("anchorMax", &RectTransform::anchorMax);
  t.field("pivot", &RectTransform::pivot);
  t.field("sizeDelta", &RectTransform::sizeDelta);
  t.field("touchSize", &RectTransform::touchSize);
  t.field("touchMove", &RectTransform::touchMove);
  t.property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
  t.property("anchor", &RectTransform::anchor, &RectTransform::setAnchor);
}
static const TypeRegistration<RectTransform> regRect("RectTransform");
void Image::Register(TypeBuilder<Image>& t) {
  t.field("enabled", &Image::enabled);
  t.field("color", &Image::color);
  t.field("sprite", &Image::sprite);
  t.field("fillAmount", &Image::fillAmount);
  t.field("filled", &Image::filled);
}
static const TypeRegistration<Image> regImage("Image");
void Text::Register(TypeBuilder<Text>& t) {
  t.field("enabled", &Text::enabled);
  t.field("color", &Text::color);
  t.field("text", &Text::text);
  t.field("fontSize", &Text::fontSize);
  t.field("alignment", &Text::alignment);
}
static const TypeRegistration<Text> regText("Text");
void Button::Register(TypeBuilder<Button>& t) {
  t.field("interactable", &Button::interactable);
  t.field("onClick", &Button::onClick);
  t.field("cancel", &Button::cancel);
}
static const TypeRegistration<Button> regButton("Button");
void Slider::Register(TypeBuilder<Slider>& t) {
  t.field("interactable", &Slider::interactable);
  t.field("minValue", &Slider::minValue);
  t.field("maxValue", &Slider::maxValue);
  t.field("wholeNumbers", &Slider::wholeNumbers);
  // Set through the silent setter, so assigning this property fires no onValueChanged. It clamps
  // to the bounds in force at that moment, so minValue and maxValue must be set before it.
  t.property("value", &Slider::value, &Slider::SetValueWithoutNotify);
  t.field("onValueChanged", &Slider::onValueChanged);
}
static const TypeRegistration<Slider> regSlider("Slider");
void Toggle::Register(TypeBuilder<Toggle>& t) {
  t.field("interactable", &Toggle::interactable);
  t.field("isOn", &Toggle::isOn);
  t.field("onValueChanged", &Toggle::onValueChanged);
}
static const TypeRegistration<Toggle> regToggle("Toggle");
void Canvas::Register(TypeBuilder<Canvas>& t) {
  t.field("sortingOrder", &Canvas::sortingOrder);
}
static const TypeRegistration<Canvas> regCanvas("Canvas");

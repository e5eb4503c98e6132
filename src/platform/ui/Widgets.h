#pragma once
// User-interface widgets. A widget object carries a RectTransform (its transform) whose
// rectangle is laid out against the parent's from anchors, pivot, position and size, in
// reference pixels of a 1920x1080 canvas. World positions work as for any transform.
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Listeners.h"

class RectTransform : public Transform {
 public:
  static void Register(TypeBuilder<RectTransform>& t);
  RectTransform() = default;
  RectTransform(const RectTransform&) = default;
  const char* typeName() const override { return "RectTransform"; }
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  // On a touch screen: the size instead of sizeDelta (none when 0 by 0), and a shift of the
  // anchored position, where bigger targets would otherwise meet.
  Vector2 touchSize{0, 0};
  Vector2 touchMove{0, 0};
  Vector2 anchoredPosition() const { return {localPosition().x, localPosition().y}; }
  void setAnchoredPosition(Vector2 p) { setLocalPosition({p.x, p.y, localPosition().z}); }
  // Both anchors at one point (reads anchorMin).
  Vector2 anchor() const { return anchorMin; }
  void setAnchor(Vector2 a) { anchorMin = anchorMax = a; }
};

// A widget's rectangle in canvas pixels (origin bottom-left), from its layout chain.
// minPressable > 0 lays out for a touch screen: touchSize and touchMove apply, buttons and
// sliders are grown about their centres to at least minPressable each way (with what they
// hold), and on a parent wider than the layout the side groups of a centred layout move out
// with their sides.
struct Rect { float x = 0, y = 0, w = 0, h = 0; };
Rect canvasRect(const GameObject& go, float canvasW = 1920, float canvasH = 1080, float minPressable = 0);

// A graphic: an enabled flag and a colour, shared by images and texts.
class Graphic : public Component {
 public:
  bool enabled = true;
  Color color{1, 1, 1, 1};
};

class Image : public Graphic {
 public:
  static void Register(TypeBuilder<Image>& t);
  const char* typeName() const override { return "Image"; }
  std::string sprite;       // name of the picture (the desktop frontend draws it)
  float fillAmount = 1.0f;  // 0..1
  bool filled = false;      // drawn as a partial fill
};

class Text : public Graphic {
 public:
  static void Register(TypeBuilder<Text>& t);
  const char* typeName() const override { return "Text"; }
  std::string text;
  int fontSize = 32;
  std::string alignment = "center";
};

class Selectable : public Component {
 public:
  bool interactable = true;
};

class Button : public Selectable {
 public:
  static void Register(TypeBuilder<Button>& t);
  const char* typeName() const override { return "Button"; }
  ListenerList onClick;
  // The panel's way back: the back key (Escape, a phone's back button) presses it.
  bool cancel = false;
  // A click: the button becomes the selected object, then its listeners run in order.
  // Returns false (and does nothing) when it is not active and interactable.
  bool Click();
};

class Slider : public Selectable {
 public:
  static void Register(TypeBuilder<Slider>& t);
  const char* typeName() const override { return "Slider"; }
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  ListenerList onValueChanged;
  float value() const { return value_; }
  // Clamps to the range; listeners run only when the value really changes.
  void setValue(float v);
  // Sets the value without notifying listeners (loading).
  void SetValueWithoutNotify(float v);

 private:
  float value_ = 0;
};

class Toggle : public Selectable {
 public:
  static void Register(TypeBuilder<Toggle>& t);
  const char* typeName() const override { return "Toggle"; }
  bool isOn = false;
  ListenerList onValueChanged;
};

// Marks the root of a user-interface tree.
class Canvas : public Component {
 public:
  static void Register(TypeBuilder<Canvas>& t);
  const char* typeName() const override { return "Canvas"; }
  int sortingOrder = 0;
};

struct EventSystem {
  static GameObject* currentSelectedGameObject();
  static void SetSelectedGameObject(GameObject* go);
};

/*
 * Turns a sprite name into the shape, base colour and border to draw for it, through a chain of
 * name tests in which the first match wins. A name tested exactly therefore has to come before a
 * prefix that would also catch it. The lookup keeps no state; WidgetPainter asks for the style as
 * it paints and multiplies it by the image's own colour with tint.
 */
#include "app/desktop/SpriteStyle.h"

namespace {
bool starts(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
}

SpriteStyle spriteStyle(const std::string& s) {
  using S = SpriteShape;
  // No sprite gives the default style, a plain white rectangle, so tint leaves the image's own
  // colour as it is.
  if (s.empty()) return {};
  if (s == "button" || starts(s, "button_") || s == "level_button") return {{0.96f, 0.55f, 0.12f, 1}, S::Rounded, true};
  if (s == "fade_black") return {{0, 0, 0, 1}, S::Rect, false};
  if (s == "panel_dim" || s == "tutorial_dim") return {{0, 0, 0, 0.45f}, S::Rect, false};
  if (s == "panel_loadingpanel" || s == "loading_background" || s == "loading_cover")
    return {{0.07f, 0.09f, 0.14f, 1}, S::Rect, false};
  if (s == "panel_garage") return {{0.1f, 0.16f, 0.3f, 0.25f}, S::Rect, false};  // the truck shows through
  // Catches the panels not named above. Moved higher, it would give panel_dim an alpha of 0.88
  // instead of 0.45.
  if (starts(s, "panel_")) return {{0.1f, 0.16f, 0.3f, 0.88f}, S::Rect, false};
  if (s == "loading_bar" || s == "bar") return {{0.2f, 0.75f, 0.3f, 1}, S::Rounded, false};
  if (s == "coin") return {{1.0f, 0.8f, 0.1f, 1}, S::Circle, true};
  if (s == "steering_wheel" || s == "controls_wheel") return {{0.15f, 0.15f, 0.17f, 0.85f}, S::Ring, false};
  if (s == "arrow") return {{0.2f, 0.9f, 0.3f, 0.9f}, S::ArrowUp, false};
  if (s == "indicator_left") return {{0.2f, 0.85f, 0.3f, 0.9f}, S::ArrowLeft, false};
  if (s == "indicator_right") return {{0.2f, 0.85f, 0.3f, 0.9f}, S::ArrowRight, false};
  if (s == "hand" || s == "tutorial_hand") return {{0.98f, 0.85f, 0.7f, 0.95f}, S::Circle, true};
  if (s == "lock" || s == "lock_badge") return {{0.35f, 0.35f, 0.4f, 1}, S::Rounded, true};
  if (s == "highlight") return {{1, 1, 0.3f, 0.35f}, S::Rounded, false};
  if (s == "price_tag") return {{0.2f, 0.5f, 0.2f, 1}, S::Rounded, true};
  if (s == "instruction_board") return {{0.93f, 0.9f, 0.8f, 0.95f}, S::Rounded, true};
  if (starts(s, "cab_truck") || s == "mirror_view") return {{0.25f, 0.3f, 0.38f, 0.9f}, S::Rounded, true};
  // The driving controls themselves are drawn by the frontend over these.
  if (s == "pedals_and_arrows" || s == "controls_touch" || s == "tilt_hint") return {{0, 0, 0, 0}, S::Rect, false};
  if (starts(s, "offer_")) return {{0.75f, 0.2f, 0.6f, 1}, S::Rounded, true};
  if (s == "level_frame") return {{0.2f, 0.3f, 0.5f, 1}, S::Rounded, true};
  return {{0.45f, 0.5f, 0.6f, 1}, S::Rounded, false};
}

// Alpha is multiplied too: a style alpha of 0.88 under an image alpha of 0.5 gives 0.44.
Color tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

#include "app/screen/SpriteStyle.h"

#include <map>

namespace {
using K = SpriteKind;
constexpr Color kButtonTop{0.80f, 0.27f, 0.05f, 1}, kButtonBottom{0.58f, 0.18f, 0.05f, 1};
constexpr Color kPanelTop{0.09f, 0.14f, 0.26f, 0.94f}, kPanelBottom{0.05f, 0.08f, 0.16f, 0.94f};

SpriteStyle flat(Color c, bool overlay = false) { return {K::Flat, c, c, "", false, overlay}; }
SpriteStyle picture(const char* file, bool overlay = false, bool stretch = false) {
  return {K::Picture, {1, 1, 1, 1}, {1, 1, 1, 1}, file, stretch, overlay};
}
SpriteStyle shade(SpriteKind k, Color top, Color bottom, bool overlay = false) {
  return {k, top, bottom, "", false, overlay};
}
SpriteStyle panel(float alpha) {
  Color t = kPanelTop, b = kPanelBottom;
  t.a = b.a = alpha;
  return {K::Panel, t, b, "", false, false};
}

const std::map<std::string, SpriteStyle>& table() {
  static const std::map<std::string, SpriteStyle> t = {
      {"button", shade(K::Button, kButtonTop, kButtonBottom)},
      {"level_button", shade(K::Button, kButtonTop, kButtonBottom)},
      {"button_go", shade(K::Button, {0.16f, 0.50f, 0.19f, 1}, {0.08f, 0.34f, 0.11f, 1})},  // going on: got it, let's go
      {"fade_black", flat({0, 0, 0, 1}, true)},
      {"panel_dim", shade(K::Backdrop, {0, 0, 0, 0.55f}, {0, 0, 0, 0.55f}, true)},
      {"tutorial_dim", flat({0, 0, 0, 0.55f}, true)},
      {"panel_loadingpanel", flat({0.04f, 0.06f, 0.11f, 1})},
      {"loading_background", picture("loading_background", false, true)},
      {"loading_cover", picture("loading_background", false, true)},
      {"loading_cargo", picture("loading_cargo")},
      {"loading_timber", picture("loading_timber")},
      {"loading_bottles", picture("loading_bottles")},
      {"loading_animals", picture("loading_animals")},
      {"panel_garage", flat({0, 0, 0, 0})},  // the truck stand shows through
      // Mode 2's levels are raised over the loading screen while it runs: its backdrop shows.
      {"panel_levelpanel2", flat({0, 0, 0, 0})},
      {"loading_bar", shade(K::Flat, {0.35f, 0.85f, 0.30f, 1}, {0.16f, 0.58f, 0.18f, 1})},
      {"bar", shade(K::Flat, {0.35f, 0.85f, 0.30f, 1}, {0.16f, 0.58f, 0.18f, 1})},
      {"coin", picture("coin")},
      {"steering_wheel", picture("steering_wheel")},
      {"controls_wheel", picture("controls_wheel")},
      {"controls_touch", picture("controls_touch")},
      {"tilt_hint", picture("controls_tilt")},
      {"pedals_and_arrows", flat({0, 0, 0, 0})},  // the frontend draws the pedals over it
      {"joystick", picture("joystick")},
      {"arrow", picture("arrow", true)},
      {"indicator_left", picture("indicator_left")},
      {"indicator_right", picture("indicator_right")},
      {"hand", picture("hand", true)},
      {"tutorial_hand", picture("hand", true)},
      {"lock", picture("lock", true)},
      {"lock_badge", picture("lock", true)},
      {"highlight", shade(K::Panel, {1, 0.9f, 0.3f, 0.22f}, {1, 0.8f, 0.2f, 0.38f}, true)},  // a glow round what to press
      {"price_tag", shade(K::Panel, {0.13f, 0.40f, 0.16f, 1}, {0.08f, 0.28f, 0.11f, 1})},
      {"instruction_board", shade(K::Panel, {0.98f, 0.96f, 0.90f, 1}, {0.90f, 0.87f, 0.79f, 1}, true)},  // a message over the HUD
      {"cab_truck1", picture("truck1")},
      {"cab_truck2", picture("truck2")},
      {"cab_truck3", picture("truck3")},
      {"mirror_view", shade(K::Mirror, {0.27f, 0.29f, 0.33f, 1}, {0.09f, 0.10f, 0.12f, 1})},
      {"offer_first", picture("offer_first")},
      {"offer_second", picture("offer_second")},
      {"level_frame", flat({0, 0, 0, 0})},
      {"button_previous", picture("music_previous")},
      {"button_next", picture("music_next")},
      {"button_play", picture("music_play")},
      {"button_pause", picture("music_pause")},
      {"button_music", picture("music_note")},
      {"panel_music", panel(0.85f)},
      // The dark strip a caption sits on over a picture.
      {"caption", shade(K::Panel, {0.05f, 0.07f, 0.12f, 0.92f}, {0.02f, 0.03f, 0.06f, 0.92f})},
      {"minimap", panel(0.72f)},
      {"gauge", panel(0.72f)},
  };
  return t;
}

// The style of a name not in the table, from its prefix.
SpriteStyle derivedStyle(const std::string& s) {
  if (s.empty()) return {};
  if (s.rfind("button_", 0) == 0) return table().at("button");
  if (s.rfind("panel_", 0) == 0) return panel(1);  // a screen of the menu: the 3D hall behind stays hidden
  if (s.rfind("pic_", 0) == 0) return picture(s.c_str() + 4);  // any picture by name: pic_mode1
  if (s.rfind("card_", 0) == 0) {  // a picture in a button's frame: card_level3
    SpriteStyle st = picture(s.c_str() + 5, false, true);
    st.kind = SpriteKind::Card;
    return st;
  }
  return panel(1);
}
}  // namespace

const SpriteStyle& spriteStyle(const std::string& s) {
  auto& t = table();
  if (auto it = t.find(s); it != t.end()) return it->second;
  static std::map<std::string, SpriteStyle> derived;  // the other names met so far (the interface's thread only)
  auto it = derived.find(s);
  if (it == derived.end()) it = derived.emplace(s, derivedStyle(s)).first;
  return it->second;
}

Color tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color midColor(const SpriteStyle& st) {
  return {(st.top.r + st.bottom.r) / 2, (st.top.g + st.bottom.g) / 2, (st.top.b + st.bottom.b) / 2,
          (st.top.a + st.bottom.a) / 2};
}

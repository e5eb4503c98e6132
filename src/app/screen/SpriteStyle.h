#pragma once
// How each sprite name of the scenes is drawn. Buttons and panels are drawn in one
// style of our own (rounded, shaded, edged); pictures come from assets/ui/NAME.png
// (made by tools/ui_art); flat fills are for fades, dims and bars. An image's own
// colour tints the style. The layout checker reads the same table for colours and
// for which widgets are meant to lie over others.
#include <string>

#include "platform/core/Math.h"

// Card: a pressable picture (a level's thumbnail, a mode) in the button's frame.
// Mirror: a rear-view mirror's housing round its glass (a RearView fills the glass).
// Backdrop: a dim over the whole screen with a panel behind the middle band where a
// pause or result screen puts its title, figures and buttons.
enum class SpriteKind { Flat, Button, Panel, Picture, Card, Mirror, Backdrop };

struct SpriteStyle {
  SpriteKind kind = SpriteKind::Flat;
  Color top{1, 1, 1, 1}, bottom{1, 1, 1, 1};  // shading from top to bottom (pictures: their tint)
  std::string picture;                         // file stem under assets/ui/ (Picture)
  bool stretch = false;                        // a picture covering its rectangle (cut to fit), else fitted inside it
  bool overlay = false;                        // meant to lie over other widgets (hints, dims, badges)
};

// The style of a sprite name; the reference stays valid (a name seen once is remembered, so
// asking again each frame allocates nothing).
const SpriteStyle& spriteStyle(const std::string& sprite);
// Style colour times the image's colour.
Color tint(Color style, Color image);
// The style's two shading colours mixed half and half.
Color midColor(const SpriteStyle& st);

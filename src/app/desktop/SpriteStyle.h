#pragma once
// The game has no picture files yet: each sprite name is drawn as a styled shape. An
// image's own colour tints the style's colour; an image with no sprite is its colour.
#include <string>

#include "platform/core/Math.h"

enum class SpriteShape { Rect, Rounded, Circle, Ring, ArrowUp, ArrowLeft, ArrowRight };

struct SpriteStyle {
  Color fill{1, 1, 1, 1};
  SpriteShape shape = SpriteShape::Rect;
  bool border = false;
};

SpriteStyle spriteStyle(const std::string& sprite);
// Style colour times the image's colour.
Color tint(Color style, Color image);

#pragma once
// Lines of a text widget as drawn: word-wrapped at the widget's width, placed by its
// alignment, measured with the interface font. The painter draws these lines and the
// layout checker measures them, so both agree on where the ink is.
#include <string>
#include <vector>

#include "app/screen/UiCanvas.h"

struct TextLine {
  size_t begin = 0, end = 0;  // byte range in the text
  float x = 0, y = 0, width = 0;  // top-left in canvas units from the widget's top-left
};

struct TextBlock {
  std::vector<TextLine> lines;
  float size = 0;  // font size in canvas units (line height)
  // The ink's box in canvas units, origin bottom-left like widget rectangles.
  Rect ink;
};

// The font file every interface text uses.
const char* uiFontFile();
// Lays out `text` at `fontSize` in the rectangle `r` (canvas units) with an alignment
// such as "center", "upperleft", "lowerright" ("" reads as centre).
TextBlock layoutText(const std::string& text, int fontSize, const std::string& alignment, const Rect& r);
// The same into `out`, whose lines' room is kept (laying out again allocates nothing).
void layoutText(const std::string& text, int fontSize, const std::string& alignment, const Rect& r, TextBlock& out);

/*
 * Breaks a text into lines that fit a width and places them in a rectangle. Byte ranges are found
 * first; each range is then measured again, given its offsets from the top-left, and folded into
 * an ink box whose origin is bottom-left. All widths come from one font, loaded on first use and
 * kept until the process ends.
 */
#include "app/screen/TextLayout.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {
// `info` keeps pointers into `data`, so the bytes must stay put for as long as the font is used.
struct Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool ok = false;
  Font() {
    std::ifstream in(uiFontFile(), std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(in), {});
    ok = !data.empty() && stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) != 0;
  }
  // Advance of one character at a pixel height of 1.
  float advance(unsigned cp) const {
    // Without a font file layout still works: ten characters at size 20 then measure 110.
    if (!ok) return 0.55f;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &adv, &lsb);
    return adv * stbtt_ScaleForPixelHeight(&info, 1.0f);
  }
};
const Font& font() {
  static const Font f;
  return f;
}

// Reads one UTF-8 character and moves `i` past it; `i` must be inside the text. The bytes C3 A9
// give 3 << 6 | 0x29 = 0xE9. A sequence cut off by the end of the text stops there.
unsigned decode(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  unsigned cp = extra ? c & (0x3F >> extra) : c;
  for (int k = 0; k < extra && i < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
}

float measure(const std::string& s, size_t a, size_t z, float size) {
  float w = 0;
  for (size_t i = a; i < z;) w += font().advance(decode(s, i)) * size;
  return w;
}

// Greedy word wrap: the longest run of whole words that fits, else at least one character.
// Lines are added to `out` with their byte ranges only.
void wrap(const std::string& s, float size, float width, std::vector<TextLine>& out) {
  size_t i = 0;
  while (i < s.size()) {
    size_t nl = s.find('\n', i);
    size_t para = nl == std::string::npos ? s.size() : nl;
    size_t lineEnd = i, j = i;
    while (j < para) {
      size_t sp = s.find(' ', j);
      size_t wordEnd = std::min(sp == std::string::npos ? para : sp, para);
      // The first word is taken even when it is too wide, so a long word overflows its line
      // instead of being split.
      if (measure(s, i, wordEnd, size) > width && lineEnd > i) break;
      lineEnd = wordEnd;
      j = wordEnd + 1;
    }
    // Makes a lone space advance by one byte; at a newline it leaves the range empty, which gives
    // a blank line.
    if (lineEnd == i) lineEnd = std::min(para, i + 1);
    out.push_back({i, lineEnd});
    i = lineEnd;
    while (i < s.size() && s[i] == ' ') ++i;
    // Steps over the newline that ended this paragraph: "a\n\nb" gives three lines, the middle one
    // empty.
    if (i < s.size() && s[i] == '\n' && i == para) ++i;
  }
}
}  // namespace

const char* uiFontFile() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

void layoutText(const std::string& text, int fontSize, const std::string& al, const Rect& r, TextBlock& b) {
  b.lines.clear();
  b.ink = {};
  b.size = static_cast<float>(std::max(6, fontSize));
  wrap(text, b.size, std::max(1.0f, r.w), b.lines);
  float total = b.size * static_cast<float>(b.lines.size());
  bool top = al.find("upper") != std::string::npos || al.find("top") != std::string::npos;
  bool bottom = al.find("lower") != std::string::npos || al.find("bottom") != std::string::npos;
  // In a height of 100, three lines of size 20 start at 20 when centred and at 40 when at the
  // bottom. Text taller than the rectangle gets a negative start unless it is aligned to the top.
  float y = top ? 0 : bottom ? r.h - total : (r.h - total) / 2;
  float minX = r.w, maxX = 0;
  for (TextLine& l : b.lines) {
    l.width = measure(text, l.begin, l.end, b.size);
    bool left = al.find("left") != std::string::npos, right = al.find("right") != std::string::npos;
    l.x = left ? 0 : right ? r.w - l.width : (r.w - l.width) / 2;
    l.y = y;
    minX = std::min(minX, l.x);
    maxX = std::max(maxX, l.x + l.width);
    y += b.size;
  }
  if (b.lines.empty()) return;
  float inkTop = b.lines.front().y, inkBottom = b.lines.back().y + b.size;
  // Flips the box: ink from 20 to 80 below the top of a 100-high rectangle has its bottom edge at
  // r.y + 20.
  b.ink = {r.x + minX, r.y + r.h - inkBottom, maxX - minX, inkBottom - inkTop};
}

TextBlock layoutText(const std::string& text, int fontSize, const std::string& alignment, const Rect& r) {
  TextBlock b;
  layoutText(text, fontSize, alignment, r, b);
  return b;
}

#pragma once
// The interface font, baked at the pixel sizes the screen draws. Texts are drawn at
// their size in canvas units times the canvas scale; one atlas baked at 48 px made them
// soft wherever that came out larger (a 36-unit label is 72 px on a 3840x2160 screen).
// So the font is baked at a ladder of sizes in canvas units, times the canvas scale, and
// each text is drawn from the smallest baked size at or above its own (a glyph is only
// ever shrunk, by less than the ladder's step). The atlas is baked again when the canvas
// scale moves to another step (a resize, full screen, the interface size setting).
#include <cstddef>
#include <vector>

struct ImDrawList;
struct ImFont;
struct ImVec2;

namespace ui_fonts {
// The canvas scale the atlas is baked for: the scale rounded up to a twentieth (so a
// window dragged to another size bakes again at most every 5%), within 0.25 and 3 (the
// largest atlas stays within a 4096-texel texture, which every WebGL 2 offers).
float bakeScale(float canvasScale);
// The pixel heights baked for a bake scale, smallest first.
std::vector<float> pixelSizes(float bakeScale);
// Which of `baked` (ascending) draws text of `pixels` height: the smallest at or above
// it, else the largest.
size_t pick(const std::vector<float>& baked, float pixels);
}  // namespace ui_fonts

class UiFonts {
 public:
  UiFonts() = default;
  UiFonts(const UiFonts&) = delete;
  UiFonts& operator=(const UiFonts&) = delete;
  ~UiFonts();

  // Bakes the atlas again (and uploads it) when the canvas scale asks for other sizes;
  // true when it did. Between frames only (before ImGui::NewFrame), with the window's
  // GL context current. The first call also takes over the ImGui backend's font texture.
  bool update(float canvasScale);
  // The font that draws text of this pixel height crisply (after the first update()).
  ImFont& at(float pixels) const;
  // Text of `pixels` height at `pos` (its top-left), wrapped at `wrapWidth` when above 0.
  void draw(ImDrawList& dl, float pixels, const ImVec2& pos, unsigned color, const char* begin,
            const char* end = nullptr, float wrapWidth = 0) const;
  ImVec2 measure(float pixels, const char* text, float wrapWidth = 0) const;
  // Frees the texture (before the GL context goes).
  void release();

  struct Figures {
    float bakeScale = 0;
    int width = 0, height = 0;  // of the atlas texture
    size_t bytes = 0;           // its memory on the graphics card
  };
  const Figures& figures() const { return figures_; }

 private:
  std::vector<ImFont*> fonts_;  // one per baked size, ascending
  std::vector<float> sizes_;
  Figures figures_;
  unsigned texture_ = 0;
};

#pragma once
// A tiny anti-aliased painter for the interface pictures: shapes are signed distance
// functions in pixels, filled or stroked with flat colours or gradients and composited
// one over the other. Enough for icons, cards and backdrops; no text.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct RGBA {
  float r = 0, g = 0, b = 0, a = 1;
};
inline RGBA hex(unsigned v, float a = 1) {
  return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}
inline RGBA mix(RGBA x, RGBA y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline RGBA alpha(RGBA c, float a) { return {c.r, c.g, c.b, c.a * a}; }

struct V2 {
  float x, y;
};
// A shape: signed distance in pixels (negative inside).
using Sdf = std::function<float(V2)>;
// A paint: colour at a pixel.
using Paint = std::function<RGBA(V2)>;

Sdf circle(V2 c, float r);
Sdf box(V2 c, V2 half, float round = 0);
Sdf segment(V2 a, V2 b, float thick);  // a capsule
Sdf polygon(std::vector<V2> pts);      // any simple polygon
Sdf ring(V2 c, float r, float thick);
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf b);
Sdf intersect(Sdf a, Sdf b);
Sdf offset(Sdf s, float by);  // grown (positive) or shrunk
Sdf moved(Sdf s, V2 by);

Paint solid(RGBA c);
Paint vertical(float y0, RGBA top, float y1, RGBA bottom);
Paint radial(V2 c, float r, RGBA inner, RGBA outer);

class Image {
 public:
  Image(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, RGBA{0, 0, 0, 0}) {}
  int width() const { return w_; }
  int height() const { return h_; }
  // Paints the shape's inside, with an edge softened over `soft` pixels.
  void fill(const Sdf& s, const Paint& p, float soft = 1.0f);
  void fill(const Sdf& s, RGBA c, float soft = 1.0f) { fill(s, solid(c), soft); }
  // A soft dark shadow of the shape, moved by `by`.
  void shadow(const Sdf& s, V2 by, float blur, float strength = 0.45f);
  // Fills, then edges the shape with a darker line of `edge` pixels inside its outline.
  void badge(const Sdf& s, const Paint& p, RGBA edgeColor, float edge);
  std::string save(const std::string& file) const;

 private:
  int w_, h_;
  std::vector<RGBA> px_;  // premultiplied is not used: straight alpha, composited "over"
};

}  // namespace art

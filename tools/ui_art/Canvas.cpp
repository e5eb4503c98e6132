/*
 * Shapes and paints here are closures: a shape maps a point to its signed distance, a paint maps
 * it to a colour. Combinators wrap other closures, so nothing is drawn until Image::fill calls
 * both at pixel centres and blends the result over what is already there. Shadows and badges are
 * fills too, so the order of calls decides what covers what. Image::save turns the float pixels
 * into an 8-bit PNG.
 */
#include "Canvas.h"

#include <stb_image_write.h>

namespace art {

namespace {
float len(V2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

Sdf circle(V2 c, float r) {
  return [=](V2 p) { return len({p.x - c.x, p.y - c.y}) - r; };
}
Sdf box(V2 c, V2 h, float round) {
  return [=](V2 p) {
    // The core shrinks by round and the distance then grows by it, so h stays the outer half size:
    // 10 with round 4 gives a core of 6 and an edge still at 10.
    float qx = std::fabs(p.x - c.x) - h.x + round, qy = std::fabs(p.y - c.y) - h.y + round;
    return len({std::max(qx, 0.0f), std::max(qy, 0.0f)}) + std::min(std::max(qx, qy), 0.0f) - round;
  };
}
Sdf segment(V2 a, V2 b, float thick) {
  return [=](V2 p) {
    V2 pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
    // The floor avoids dividing by zero when a equals b; the shape is then a dot.
    float t = clamp01((pa.x * ba.x + pa.y * ba.y) / std::max(1e-6f, ba.x * ba.x + ba.y * ba.y));
    return len({pa.x - ba.x * t, pa.y - ba.y * t}) - thick / 2;
  };
}
Sdf polygon(std::vector<V2> v) {
  return [v](V2 p) {
    float d = 1e9f, s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      V2 e{v[j].x - v[i].x, v[j].y - v[i].y}, w{p.x - v[i].x, p.y - v[i].y};
      float t = clamp01((w.x * e.x + w.y * e.y) / std::max(1e-6f, e.x * e.x + e.y * e.y));
      d = std::min(d, len({w.x - e.x * t, w.y - e.y * t}));
      bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      // Each edge crossed by a horizontal ray from p flips the sign, so an odd count means inside.
      // The half-open test on y counts a shared vertex once.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * d;
  };
}
Sdf ring(V2 c, float r, float thick) {
  return [=](V2 p) { return std::fabs(len({p.x - c.x, p.y - c.y}) - r) - thick / 2; };
}
Sdf unite(Sdf a, Sdf b) {
  return [=](V2 p) { return std::min(a(p), b(p)); };
}
Sdf subtract(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), -b(p)); };
}
Sdf intersect(Sdf a, Sdf b) {
  return [=](V2 p) { return std::max(a(p), b(p)); };
}
Sdf offset(Sdf s, float by) {
  return [=](V2 p) { return s(p) - by; };
}
Sdf moved(Sdf s, V2 by) {
  return [=](V2 p) { return s({p.x - by.x, p.y - by.y}); };
}

Paint solid(RGBA c) {
  return [=](V2) { return c; };
}
Paint vertical(float y0, RGBA top, float y1, RGBA bottom) {
  return [=](V2 p) { return mix(top, bottom, clamp01((p.y - y0) / std::max(1e-6f, y1 - y0))); };
}
Paint radial(V2 c, float r, RGBA inner, RGBA outer) {
  return [=](V2 p) { return mix(inner, outer, clamp01(len({p.x - c.x, p.y - c.y}) / r)); };
}

void Image::fill(const Sdf& s, const Paint& paint, float soft) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      V2 p{x + 0.5f, y + 0.5f};
      // Cover is 0.5 on the outline and reaches 0 or 1 half of `soft` away.
      float cover = clamp01(0.5f - s(p) / std::max(0.3f, soft));
      if (cover <= 0) continue;
      RGBA c = paint(p), &d = px_[static_cast<size_t>(y) * w_ + x];
      float a = c.a * cover, out = a + d.a * (1 - a);
      if (out <= 0) continue;
      d = {(c.r * a + d.r * d.a * (1 - a)) / out, (c.g * a + d.g * d.a * (1 - a)) / out,
           (c.b * a + d.b * d.a * (1 - a)) / out, out};
    }
}

void Image::shadow(const Sdf& s, V2 by, float blur, float strength) {
  fill(moved(s, by), solid({0, 0, 0, strength}), blur);
}

void Image::badge(const Sdf& s, const Paint& p, RGBA edgeColor, float edge) {
  // The edge colour lies under the whole shape, so a translucent paint lets it show through.
  fill(s, solid(edgeColor));
  fill(offset(s, -edge), p);
}

std::string Image::save(const std::string& file) const {
  std::vector<unsigned char> out(px_.size() * 4);
  for (size_t i = 0; i < px_.size(); ++i) {
    const RGBA& c = px_[i];
    out[i * 4 + 0] = static_cast<unsigned char>(clamp01(c.r) * 255 + 0.5f);
    out[i * 4 + 1] = static_cast<unsigned char>(clamp01(c.g) * 255 + 0.5f);
    out[i * 4 + 2] = static_cast<unsigned char>(clamp01(c.b) * 255 + 0.5f);
    out[i * 4 + 3] = static_cast<unsigned char>(clamp01(c.a) * 255 + 0.5f);
  }
  return stbi_write_png(file.c_str(), w_, h_, 4, out.data(), w_ * 4) ? "" : "cannot write " + file;
}

}  // namespace art

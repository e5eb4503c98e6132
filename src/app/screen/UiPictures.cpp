/*
 * Loads interface pictures by name into a cache and does the pixel arithmetic on them: averages
 * and half-size copies. The cache owns each picture in its own allocation, so pointers handed out
 * stay valid as more are loaded. Colours are weighted by alpha throughout, so clear pixels don't
 * tint a result.
 */
#include "app/screen/UiPictures.h"

#include <stb_image.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/core/Debug.h"
#include "platform/serialize/SceneLoader.h"

namespace {
std::map<std::string, std::unique_ptr<UiPicture>>& cache() {
  static std::map<std::string, std::unique_ptr<UiPicture>> c;
  return c;
}
}  // namespace

Color UiPicture::mean(float u0, float v0, float u1, float v1) const {
  if (width <= 0 || height <= 0) return {0, 0, 0, 0};
  // Each range is widened to at least one pixel: on a width of 10, u0 = u1 = 0.5 reads column 5
  // alone.
  int x0 = std::clamp(static_cast<int>(u0 * width), 0, width - 1), x1 = std::clamp(static_cast<int>(u1 * width), x0 + 1, width);
  int y0 = std::clamp(static_cast<int>(v0 * height), 0, height - 1), y1 = std::clamp(static_cast<int>(v1 * height), y0 + 1, height);
  double r = 0, g = 0, b = 0, a = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const unsigned char* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      double al = p[3] / 255.0;
      r += p[0] / 255.0 * al;
      g += p[1] / 255.0 * al;
      b += p[2] / 255.0 * al;
      a += al;
    }
  double n = static_cast<double>(x1 - x0) * (y1 - y0);
  if (a <= 0) return {0, 0, 0, 0};
  // Colour is divided by the summed alpha, coverage by the pixel count: one opaque red and one
  // clear pixel give pure red at alpha 0.5.
  return {static_cast<float>(r / a), static_cast<float>(g / a), static_cast<float>(b / a), static_cast<float>(a / n)};
}

UiPicture* uiPicture(const std::string& stem) {
  auto& c = cache();
  if (auto it = c.find(stem); it != c.end()) return it->second.get();
  std::string file = SceneLoader::baseDir() + "/assets/ui/" + stem + ".png";
  int w = 0, h = 0, n = 0;
  // The 4 asks for RGBA whatever the file holds; `n` only receives the file's own channel count.
  unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!data) {
    Debug::LogWarning("Interface picture '" + file + "' cannot be read: " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
    // The null entry is found by later calls, which return it without reading the file or warning
    // again.
    c[stem] = nullptr;
    return nullptr;
  }
  auto pic = std::make_unique<UiPicture>();
  pic->width = w;
  pic->height = h;
  pic->rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return (c[stem] = std::move(pic)).get();
}

// The small margin lets a ratio of one half that rounding pushed slightly up still count as half.
bool uiTextureHalved(float shown) { return shown <= 0.5f + 1e-3f; }

std::vector<unsigned char> halvedRgba(const UiPicture& pic, int& width, int& height) {
  width = (pic.width + 1) / 2;
  height = (pic.height + 1) / 2;
  std::vector<unsigned char> out(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float sum[4] = {0, 0, 0, 0};
      int n = 0;
      // At an odd right or bottom edge fewer pixels are covered, so `n` may be 1 or 2 instead of
      // 4; a width of 5 becomes 3.
      for (int sy = 2 * y; sy < std::min(2 * y + 2, pic.height); ++sy)
        for (int sx = 2 * x; sx < std::min(2 * x + 2, pic.width); ++sx, ++n) {
          const unsigned char* p = &pic.rgba[(static_cast<size_t>(sy) * pic.width + sx) * 4];
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * (p[3] / 255.0f);
          sum[3] += p[3];
        }
      unsigned char* o = &out[(static_cast<size_t>(y) * width + x) * 4];
      float cover = sum[3] / 255.0f;  // the summed coverage weights the colours
      // One opaque pixel of value 200 among three clear ones stays 200, with alpha 255 / 4 rounded
      // to 64.
      for (int c = 0; c < 3; ++c) o[c] = static_cast<unsigned char>(cover > 0 ? std::min(255.0f, sum[c] / cover + 0.5f) : 0);
      o[3] = static_cast<unsigned char>(sum[3] / n + 0.5f);
    }
  return out;
}

std::vector<UiPicture*> loadedUiPictures() {
  std::vector<UiPicture*> out;
  for (auto& [k, v] : cache())
    if (v) out.push_back(v.get());
  return out;
}

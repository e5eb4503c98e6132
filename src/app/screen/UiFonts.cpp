#include "app/screen/UiFonts.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/screen/TextLayout.h"
#include "app/screen/UiPictures.h"

namespace {
// Canvas units. 36 is the common label; 20 the frame figures, 120 titles and the ads'
// own lettering. Neighbours are at most 1.8 apart, most 1.5.
constexpr float kLadder[] = {20, 36, 54, 80, 120};
constexpr float kStep = 20;  // bake scales are whole twentieths
}  // namespace

namespace ui_fonts {

float bakeScale(float canvasScale) {
  float s = std::ceil(canvasScale * kStep - 0.001f) / kStep;
  return std::clamp(std::isfinite(s) ? s : 1.0f, 0.25f, 3.0f);
}

std::vector<float> pixelSizes(float bakeScale) {
  std::vector<float> out;
  for (float u : kLadder) out.push_back(std::round(u * bakeScale));
  return out;
}

size_t pick(const std::vector<float>& baked, float pixels) {
  for (size_t i = 0; i < baked.size(); ++i)
    if (baked[i] >= pixels - 0.5f) return i;
  return baked.empty() ? 0 : baked.size() - 1;
}

}  // namespace ui_fonts

UiFonts::~UiFonts() { release(); }

void UiFonts::release() {
  if (!texture_) return;
  GLuint t = texture_;
  glDeleteTextures(1, &t);
  texture_ = 0;
}

bool UiFonts::update(float canvasScale) {
  float scale = ui_fonts::bakeScale(canvasScale);
  if (!fonts_.empty() && scale == figures_.bakeScale) return false;
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  if (fonts_.empty()) {  // the backend would otherwise upload the atlas itself, four bytes a texel
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
  }
  atlas.Clear();
  atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
  fonts_.clear();
  sizes_ = ui_fonts::pixelSizes(scale);
  bool haveFile = std::filesystem::exists(uiFontFile());
  for (float px : sizes_) {
    ImFontConfig cfg;
    cfg.OversampleH = px < 32 ? 2 : 1;  // sub-pixel placement matters only for small text
    cfg.OversampleV = 1;
    ImFont* f = haveFile ? atlas.AddFontFromFileTTF(uiFontFile(), px, &cfg) : nullptr;
    if (!f) {
      cfg.SizePixels = px;
      f = atlas.AddFontDefault(&cfg);
    }
    fonts_.push_back(f);
  }
  unsigned char* alpha = nullptr;
  int w = 0, h = 0;
  atlas.GetTexDataAsAlpha8(&alpha, &w, &h);

  release();
  GLuint tex = newUiTexture(false);
#ifdef __EMSCRIPTEN__
  // WebGL 2 cannot swizzle: white with the coverage as alpha, two bytes a texel.
  std::vector<unsigned char> la(static_cast<size_t>(w) * h * 2, 255);
  for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) la[i * 2 + 1] = alpha[i];
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, w, h, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, la.data());
  figures_.bytes = la.size();
#else
  // One byte a texel, read as white with the coverage as alpha.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
  const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  figures_.bytes = static_cast<size_t>(w) * h;
#endif
  texture_ = tex;
  atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)));
  atlas.ClearTexData();  // the pixels live on the graphics card now
  figures_.bakeScale = scale;
  figures_.width = w;
  figures_.height = h;
  return true;
}

ImFont& UiFonts::at(float pixels) const { return *fonts_[ui_fonts::pick(sizes_, pixels)]; }

void UiFonts::draw(ImDrawList& dl, float pixels, const ImVec2& pos, unsigned color, const char* begin, const char* end,
                   float wrapWidth) const {
  dl.AddText(&at(pixels), pixels, pos, color, begin, end, wrapWidth);
}

ImVec2 UiFonts::measure(float pixels, const char* text, float wrapWidth) const {
  return at(pixels).CalcTextSizeA(pixels, 1e9f, wrapWidth, text);
}

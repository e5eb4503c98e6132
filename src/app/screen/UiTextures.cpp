// The interface's textures on the window's GL context: the pictures, and the new-texture
// step the font atlas shares.
#include "app/screen/UiPictures.h"

#include <vector>

#include "platform/render/GlApi.h"

namespace {
bool gDeferMipmaps = false;
// Matches the number of pictures whose textureUnmipped is set, so finishUiMipmaps() can return
// early without walking the cache.
int gUnmipped = 0;  // pictures uploaded without their mipmaps while those were put off
}  // namespace

unsigned newUiTexture(bool mipmaps) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  // A mipmap filter on a texture that has only its first level would make it incomplete, so plain
  // linear is used until the levels exist.
  setTextureSampling(mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  return tex;
}

void ensureUiTexture(UiPicture& pic, float shown) {
  bool halve = uiTextureHalved(shown);
  // A full-size texture serves every size; a halved one is replaced only when the picture is shown
  // larger.
  if (pic.width <= 0 || (pic.texture && (!pic.textureHalved || halve))) return;
  if (pic.texture) {
    GLuint old = pic.texture;
    glDeleteTextures(1, &old);
  }
  int w = pic.width, h = pic.height;
  // halvedRgba() also overwrites `w` and `h`, which the upload below relies on.
  std::vector<unsigned char> half = halve ? halvedRgba(pic, w, h) : std::vector<unsigned char>();
  GLuint tex = newUiTexture(!gDeferMipmaps);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, halve ? half.data() : pic.rgba.data());
  if (gDeferMipmaps) {
    // A picture uploaded again while mipmaps are still put off is counted once.
    if (!pic.textureUnmipped) ++gUnmipped;
    pic.textureUnmipped = true;
  } else {
    glGenerateMipmap(GL_TEXTURE_2D);
    if (pic.textureUnmipped) --gUnmipped;
    pic.textureUnmipped = false;
  }
  pic.texture = tex;
  pic.textureHalved = halve;
}

void deferUiMipmaps(bool later) { gDeferMipmaps = later; }

void finishUiMipmaps() {
  if (gDeferMipmaps || gUnmipped == 0) return;
  for (UiPicture* p : loadedUiPictures()) {
    if (!p->textureUnmipped) continue;
    p->textureUnmipped = false;
    if (!p->texture) continue;
    glBindTexture(GL_TEXTURE_2D, p->texture);
    glGenerateMipmap(GL_TEXTURE_2D);
    // Switched only after the levels are built, since the texture was created with the plain
    // linear filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  }
  gUnmipped = 0;
}

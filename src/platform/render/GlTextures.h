#pragma once
// The materials' textures on the graphics card, read from PNG files under assets/ once and
// kept; a material whose file cannot be read draws untextured (one warning).
#include <vector>

#include "platform/render/GlApi.h"

class GlTextures {
 public:
  // The texture of a MaterialLibrary entry, 0 for none.
  GLuint forMaterial(int material);

 private:
  std::vector<GLuint> byMaterial_;
  std::vector<bool> tried_;
};

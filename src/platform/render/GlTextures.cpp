/*
 * Turns a material index into an OpenGL texture name, loading the image on the first request and
 * answering later ones from two arrays that share the material's index.
 */
#include "platform/render/GlTextures.h"

#include <stb_image.h>

#include "platform/core/Debug.h"
#include "platform/render/Materials.h"
#include "platform/serialize/SceneLoader.h"

GLuint GlTextures::forMaterial(int material) {
  const MaterialDef* def = MaterialLibrary::get().at(material);
  if (!def || def->texture.empty()) return 0;
  size_t i = static_cast<size_t>(material);
  if (i >= tried_.size()) {
    tried_.resize(i + 1, false);
    byMaterial_.resize(i + 1, 0);
  }
  if (tried_[i]) return byMaterial_[i];
  // Set before the load, so that a failed read leaves 0 in place and is not repeated on the next
  // call.
  tried_[i] = true;
  std::string file = SceneLoader::baseDir() + "/assets/" + def->texture;
  int w = 0, h = 0, n = 0;
  // The 4 asks for RGBA whatever channels the file has, matching the upload below.
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!px) {
    Debug::LogWarning("Render: cannot read the texture " + file + " of material '" + def->name + "'");
    return 0;
  }
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
  stbi_image_free(px);
  glGenerateMipmap(GL_TEXTURE_2D);
  setTextureSampling(GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT);
  byMaterial_[i] = tex;
  return tex;
}

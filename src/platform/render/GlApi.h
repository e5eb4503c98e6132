#pragma once
// The OpenGL entry points the renderer uses (3.3 core, the subset WebGL 2 also has).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

// How the bound 2D texture is read: `minify` when drawn smaller (a mipmap filter or
// GL_LINEAR), bilinear when drawn larger, and `wrap` at its edges.
inline void setTextureSampling(GLenum minify, GLenum wrap) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minify));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
}

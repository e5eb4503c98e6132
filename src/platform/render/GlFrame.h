#pragma once
// The sun's shadow depth texture and its framebuffer, and a quad over the whole screen.
#include "platform/render/GlApi.h"

class GlFrame {
 public:
  void init();
  // Binds the shadow framebuffer (size x size, cleared) for drawing depth.
  void bindShadow(int size);
  GLuint shadowTexture() const { return shadowTex_; }
  void drawScreenQuad();

 private:
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  GLuint quadVao_ = 0, quadVbo_ = 0;
};

#pragma once
// The renderer's own framebuffers: the sun's shadow depth texture and the multisampled
// frame that is resolved into the caller's framebuffer; and a quad over the whole screen.
#include "platform/render/GlApi.h"

class GlFrame {
 public:
  void init();
  // Binds the shadow framebuffer (size x size, cleared) for drawing depth.
  void bindShadow(int size);
  GLuint shadowTexture() const { return shadowTex_; }
  // Binds a multisampled frame of this size; false when the driver offers none.
  bool bindMultisampled(int width, int height, int samples);
  // Resolves the multisampled frame into `target` (0: the window).
  void resolveInto(GLuint target, int width, int height);
  void drawScreenQuad();

 private:
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  int msW_ = 0, msH_ = 0, msSamples_ = 0;
  bool msFailed_ = false;
  GLuint quadVao_ = 0, quadVbo_ = 0;
};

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
  // Resolves the multisampled frame into `target` (0: the window). A multisampled resolve
  // must land in the same colour format (WebGL refuses an RGBA8 frame into a canvas without
  // alpha), so a target of another format gets the frame through a plain RGBA8 texture.
  void resolveInto(GLuint target, int width, int height);
  void drawScreenQuad();

 private:
  GLuint shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 0;
  GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  int msW_ = 0, msH_ = 0, msSamples_ = 0;
  bool msFailed_ = false;
  GLuint plainFbo_ = 0, plainTex_ = 0;  // the in-between frame of a resolve
  int plainW_ = 0, plainH_ = 0;
  // Whether the last target took the resolve directly (asked again when target or size change).
  GLuint askedTarget_ = 0;
  int askedW_ = -1, askedH_ = -1;
  bool direct_ = false;
  void bindPlain(int width, int height);
  GLuint quadVao_ = 0, quadVbo_ = 0;
};

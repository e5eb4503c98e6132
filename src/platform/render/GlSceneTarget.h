#pragma once
// Where the 3D pass is drawn: straight into the caller's framebuffer, or into a frame of our
// own (multisampled for anti-aliasing, smaller for a render scale below 1) that is then
// resolved and scaled up into it, bilinear (with a light sharpening where the pixels are
// cheap), so the interface drawn over it afterwards keeps its full resolution.
#include <string>

#include "platform/render/GlApi.h"

class GlFrame;

class GlSceneTarget {
 public:
  // Compiles the upscaling program; "" or what failed.
  std::string init();
  // Binds the framebuffer the 3D pass of a width x height frame is drawn into, at `scale`
  // of each side with `samples` per pixel (1: none); sets w and h to the size drawn at.
  void begin(GLuint target, int width, int height, float scale, int samples, int& w, int& h);
  // Brings what was drawn into `target`, at full size, and leaves `target` bound; `sharpen`:
  // sharpened against its neighbours (five reads per pixel instead of one).
  void end(GLuint target, int width, int height, bool sharpen, GlFrame& frame);

 private:
  bool bindMultisampled(int w, int h, int samples);
  void bindScaled(int w, int h, bool withDepth);
  GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  int msW_ = 0, msH_ = 0, msSamples_ = 0;
  bool msFailed_ = false;
  GLuint scFbo_ = 0, scColor_ = 0, scDepth_ = 0;
  int scW_ = 0, scH_ = 0;
  bool scHasDepth_ = false;
  GLuint upscaleProg_ = 0;
  GLint uTexel_ = -1, uSharpen_ = -1, uScene_ = -1;
  // Whether the last target took a resolve directly (asked again when target or size change).
  GLuint askedTarget_ = 0;
  int askedW_ = -1, askedH_ = -1;
  bool direct_ = false;
  // This frame's way through: multisampled, scaled, through our own frame.
  bool msaa_ = false, scaled_ = false, throughOwn_ = false;
  int w_ = 0, h_ = 0;
};

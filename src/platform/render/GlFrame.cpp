#include "platform/render/GlFrame.h"

namespace {

// The window's colour buffer as a framebuffer query names it.
#ifdef __EMSCRIPTEN__
constexpr GLenum kWindowColour = GL_BACK;
#else
constexpr GLenum kWindowColour = GL_BACK_LEFT;
#endif

// True when the bound draw framebuffer's colour is 8-bit RGBA, the multisampled frame's format.
bool drawTargetIsRgba8(GLuint target) {
  GLenum attachment = target == 0 ? kWindowColour : GL_COLOR_ATTACHMENT0;
  GLint bits[4] = {0, 0, 0, 0};
  const GLenum names[4] = {GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
                           GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE};
  for (int i = 0; i < 4; ++i) glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, names[i], &bits[i]);
  if (glGetError() != GL_NO_ERROR) return false;  // unknown: the texture path is always allowed
  return bits[0] == 8 && bits[1] == 8 && bits[2] == 8 && bits[3] == 8;
}

}  // namespace

void GlFrame::init() {
  const float quad[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, -1, 0, 1, 1, 0, -1, 1, 0};
  glGenVertexArrays(1, &quadVao_);
  glBindVertexArray(quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  glEnableVertexAttribArray(0);
  glBindVertexArray(0);
  // Until a shadow map is drawn, the shadow sampler reads a lit 1x1 depth texture.
  bindShadow(1);
}

void GlFrame::bindShadow(int size) {
  if (size != shadowSize_) {
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize_ = size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size, size);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

bool GlFrame::bindMultisampled(int width, int height, int samples) {
  if (msFailed_) return false;
  if (width != msW_ || height != msH_ || samples != msSamples_) {
    if (!msFbo_) {
      glGenFramebuffers(1, &msFbo_);
      glGenRenderbuffers(1, &msColor_);
      glGenRenderbuffers(1, &msDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      msFailed_ = true;
      return false;
    }
    msW_ = width;
    msH_ = height;
    msSamples_ = samples;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  return true;
}

void GlFrame::resolveInto(GLuint target, int width, int height) {
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  if (target != askedTarget_ || width != askedW_ || height != askedH_) {
    direct_ = drawTargetIsRgba8(target);
    askedTarget_ = target;
    askedW_ = width;
    askedH_ = height;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
  if (!direct_) {
    bindPlain(width, height);  // same format: the resolve is allowed
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, plainFbo_);  // a plain frame may change format on its way
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void GlFrame::bindPlain(int width, int height) {
  if (!plainFbo_) {
    glGenFramebuffers(1, &plainFbo_);
    glGenTextures(1, &plainTex_);
  }
  if (width != plainW_ || height != plainH_) {
    glBindTexture(GL_TEXTURE_2D, plainTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, plainFbo_);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, plainTex_, 0);
    plainW_ = width;
    plainH_ = height;
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, plainFbo_);
}

void GlFrame::drawScreenQuad() {
  glBindVertexArray(quadVao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
}

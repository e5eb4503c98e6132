/*
 * Keeps a depth-only render target for shadows and a vertex array for full-screen passes. init
 * must run first, with a context current. bindShadow leaves its framebuffer and viewport in place,
 * also after init, so the caller binds its own target next.
 */
#include "platform/render/GlFrame.h"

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
  // Only a new size remakes the texture; the framebuffer object is kept and given the new
  // attachment.
  if (size != shadowSize_) {
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    setTextureSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    GLenum none = GL_NONE;
    // There is no colour attachment, so colour drawing and reading are switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadowSize_ = size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, size, size);
  // glClear obeys the depth mask, so writing must be on before the clear below.
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void GlFrame::drawScreenQuad() {
  glBindVertexArray(quadVao_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
}

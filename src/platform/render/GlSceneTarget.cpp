#include "platform/render/GlSceneTarget.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GlFrame.h"
#include "platform/render/GlShaders.h"

namespace {

const char* const kUpscaleVertex = R"(
layout(location = 0) in vec3 aPos;
out vec2 vUv;
void main() {
  vUv = aPos.xy * 0.5 + 0.5;
  gl_Position = vec4(aPos.xy, 0.0, 1.0);
}
)";

// Bilinear from the small frame, sharpened against its four neighbours one source texel
// away, so that edges and textures keep their contrast instead of going soft.
const char* const kUpscaleFragment = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
uniform float uSharpen;
out vec4 frag;
void main() {
  vec3 c = texture(uScene, vUv).rgb;
  vec3 n = texture(uScene, vUv + vec2(uTexel.x, 0.0)).rgb + texture(uScene, vUv - vec2(uTexel.x, 0.0)).rgb +
           texture(uScene, vUv + vec2(0.0, uTexel.y)).rgb + texture(uScene, vUv - vec2(0.0, uTexel.y)).rgb;
  frag = vec4(clamp(c + uSharpen * (c - 0.25 * n), 0.0, 1.0), 1.0);
}
)";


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

std::string GlSceneTarget::init() {
  if (std::string e = buildProgram(upscaleProg_, "upscale", kUpscaleVertex, kUpscaleFragment); !e.empty()) return e;
  uTexel_ = glGetUniformLocation(upscaleProg_, "uTexel");
  uSharpen_ = glGetUniformLocation(upscaleProg_, "uSharpen");
  uScene_ = glGetUniformLocation(upscaleProg_, "uScene");
  return "";
}

bool GlSceneTarget::bindMultisampled(int w, int h, int samples) {
  if (msFailed_) return false;
  if (w == msW_ && h == msH_ && samples == msSamples_) return true;
  if (!msFbo_) {
    glGenFramebuffers(1, &msFbo_);
    glGenRenderbuffers(1, &msColor_);
    glGenRenderbuffers(1, &msDepth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    msFailed_ = true;
    return false;
  }
  msW_ = w;
  msH_ = h;
  msSamples_ = samples;
  return true;
}

// The small frame: a texture the upscale samples, with a depth buffer when drawn into directly
// (a multisampled pass resolves its colour into it).
void GlSceneTarget::bindScaled(int w, int h, bool withDepth) {
  if (!scFbo_) {
    glGenFramebuffers(1, &scFbo_);
    glGenTextures(1, &scColor_);
    glGenRenderbuffers(1, &scDepth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, scFbo_);
  if (w != scW_ || h != scH_) {
    glBindTexture(GL_TEXTURE_2D, scColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    setTextureSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scColor_, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, scDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    scW_ = w;
    scH_ = h;
    scHasDepth_ = false;
  }
  if (withDepth != scHasDepth_) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, withDepth ? scDepth_ : 0);
    scHasDepth_ = withDepth;
  }
}

void GlSceneTarget::begin(GLuint target, int width, int height, float scale, int samples, int& w, int& h) {
  scale = std::clamp(scale, 0.25f, 1.0f);
  w = std::max(1, static_cast<int>(std::lround(width * scale)));
  h = std::max(1, static_cast<int>(std::lround(height * scale)));
  msaa_ = samples > 1 && bindMultisampled(w, h, samples);
  scaled_ = w != width || h != height;
  // A multisampled resolve must land in its own colour format (WebGL refuses an RGBA8 frame
  // into a canvas without alpha): a target of another format gets it through our own frame.
  if (msaa_ && !scaled_) {
    if (target != askedTarget_ || width != askedW_ || height != askedH_) {
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
      direct_ = drawTargetIsRgba8(target);
      askedTarget_ = target;
      askedW_ = width;
      askedH_ = height;
    }
    throughOwn_ = !direct_;
  } else {
    throughOwn_ = scaled_;
  }
  w_ = w;
  h_ = h;
  if (msaa_) glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  else if (scaled_) bindScaled(w, h, true);
  else glBindFramebuffer(GL_FRAMEBUFFER, target);
}

void GlSceneTarget::end(GLuint target, int width, int height, bool sharpen, GlFrame& frame) {
  if (msaa_) {  // resolve at the drawn size: into our own frame, or straight into the target
    if (throughOwn_) bindScaled(w_, h_, false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, throughOwn_ ? scFbo_ : target);
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, w_, h_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  if (!throughOwn_) return;
  if (!scaled_ || !sharpen) {  // a copy, or one filtered read per pixel: what a software renderer can afford
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scFbo_);
    glBlitFramebuffer(0, 0, w_, h_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, scaled_ ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    return;
  }
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(upscaleProg_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, scColor_);
  glUniform1i(uScene_, 0);
  glUniform2f(uTexel_, 1.0f / w_, 1.0f / h_);
  // The smaller the frame, the more the upscale softens it and the more it is sharpened.
  glUniform1f(uSharpen_, std::clamp((static_cast<float>(width) / w_ - 1) * 0.35f, 0.0f, 0.4f));
  frame.drawScreenQuad();
  glDepthMask(GL_TRUE);
}

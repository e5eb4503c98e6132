#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/render/DrawList.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GlBatches.h"
#include "platform/render/GlFrame.h"
#include "platform/render/GlSceneTarget.h"
#include "platform/render/GlShaders.h"
#include "platform/render/Materials.h"
#include "platform/render/RenderScale.h"
#include "platform/render/ShadowFit.h"

namespace {

// Colours as seen on screen to light values, with the shaders' gamma of 2.
Vector3 linear(Color c) { return {c.r * c.r, c.g * c.g, c.b * c.b}; }

struct MeshUniforms {
  GLint viewProj, shadowMatrix, uvScale, tex, shadowMap, hasTex, shadowOn, shadowTexel, shadowReach, sunDir, sun,
      skyLight, groundLight, fog, eye, fogDensity, water, reflective, time, spotCount, spotPos, spotDir, spotColor,
      spotShape;
  void find(GLuint p) {
    auto u = [p](const char* n) { return glGetUniformLocation(p, n); };
    viewProj = u("uViewProj"), shadowMatrix = u("uShadowMatrix"), uvScale = u("uUvScale"), tex = u("uTex");
    shadowMap = u("uShadowMap"), hasTex = u("uHasTex"), shadowOn = u("uShadowOn"), shadowTexel = u("uShadowTexel");
    shadowReach = u("uShadowReach");
    sunDir = u("uSunDir"), sun = u("uSun"), skyLight = u("uSkyLight"), groundLight = u("uGroundLight");
    fog = u("uFog"), eye = u("uEye"), fogDensity = u("uFogDensity"), water = u("uWater"), time = u("uTime");
    reflective = u("uReflective");
    spotCount = u("uSpotCount"), spotPos = u("uSpotPos"), spotDir = u("uSpotDir"), spotColor = u("uSpotColor");
    spotShape = u("uSpotShape");
  }
};

void set3(GLint at, Vector3 v) { glUniform3f(at, v.x, v.y, v.z); }

// What the sun's shadow costs at each quality: the map's texels per side, how often it is
// drawn again (1: every frame) and how far from the camera shadows show, in metres.
struct ShadowCost {
  int size, every;
  float reach;
};
ShadowCost shadowCost(RenderQuality q) {
  if (q == RenderQuality::High) return {2048, 1, 110};
  return {1024, 2, 70};
}

}  // namespace

struct GlRenderer::Impl {
  // The lit meshes' program in its variants (kMeshVariants): by day without the spots' code,
  // and the water's only for water.
  struct MeshProgram {
    GLuint prog = 0;
    MeshUniforms mu{};
  };
  MeshProgram meshProgs[kMeshVariants];
  int meshSet = 0;          // this view's variants: 0 no spots, 2 spots (+1 water)
  const MeshProgram* bound = nullptr;
  GLuint shadowProg = 0, skyProg = 0;
  GlMeshes meshes;
  GlBatches batches;
  GlTextures textures;
  GlFrame frame;
  GlSceneTarget target;
  RenderScale scale;
  DrawList list;
  int frameNo = 0, drawCalls = 0;
  RenderQuality quality = RenderQuality::High;
  RenderQuality deviceQuality = RenderQuality::High;
  Mat4 shadowMatrix;
  bool shadowOn = false;
  float shadowTexel = 0, shadowReach = 0;
  int shadowDrawnAt = -1, shadowDrawnSize = 0;  // the frame and size the map was last drawn at
  SpotLight spots[kMaxSpots];  // this frame's spots that light something in view, nearest first
  int spotCount = 0;
  bool timed = false;
  double drawMs = 0, viewsMs = 0;

  // Runs a pass; when timed, from an idle pipeline to the end of its drawing, in ms.
  template <class Fn>
  double pass(Fn&& fn) {
    // The untimed path avoids glFinish, which would make the processor wait for the card twice per
    // pass.
    if (!timed) {
      fn();
      return 0;
    }
    glFinish();
    auto start = std::chrono::steady_clock::now();
    fn();
    glFinish();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  void drawFrame(int width, int height);

  // The spots that light anything in view, nearest the eye first (the shader gives far
  // pixels only the first two). In full daylight headlights light nothing a player would
  // see: there are none.
  int pickSpots(const ViewSetup& v, const Frustum& fr) {
    const DrawList& L = list;
    spotCount = 0;
    if (L.daylight() > 0.5f && L.sunIntensity > 0.5f) return 0;
    for (const SpotLight& s : L.spots)
      if (spotCount < kMaxSpots && fr.sees(s.position, s.range)) spots[spotCount++] = s;
    std::sort(spots, spots + spotCount, [&](const SpotLight& a, const SpotLight& b) {
      return (a.position - v.position).sqrMagnitude() < (b.position - v.position).sqrMagnitude();
    });
    return spotCount;
  }

  // This view's camera and light, into one variant of the mesh program (bound).
  void lightUniforms(const ViewSetup& v, const Mat4& viewProj, const MeshUniforms& mu) {
    const DrawList& L = list;
    glUniformMatrix4fv(mu.viewProj, 1, GL_FALSE, viewProj.m);
    float day = L.daylight();
    set3(mu.sunDir, L.sunDirection.normalized());
    set3(mu.sun, linear(L.sunColor) * (std::clamp(L.sunIntensity, 0.0f, 2.0f) * 1.8f));
    Vector3 sky = linear(L.skyTop), grey{0.5f, 0.5f, 0.5f}, night{0.03f, 0.035f, 0.06f};
    Vector3 daySky = (sky + grey) * 0.5f * 0.8f;
    set3(mu.skyLight, night + (daySky - night) * day);
    set3(mu.groundLight, Vector3{0.012f, 0.012f, 0.015f} + Vector3{0.2f, 0.18f, 0.14f} * day);
    set3(mu.fog, linear(L.skyHorizon));
    set3(mu.eye, v.position);
    glUniform1f(mu.fogDensity, day > 0.5f ? 0.0022f : 0.0035f);
    glUniform1f(mu.time, L.time);
    int n = spotCount;
    glUniform1i(mu.spotCount, n);
    for (int i = 0; i < n; ++i) {
      const SpotLight& s = spots[i];
      glUniform3f(mu.spotPos + i, s.position.x, s.position.y, s.position.z);
      glUniform3f(mu.spotDir + i, s.direction.x, s.direction.y, s.direction.z);
      set3(mu.spotColor + i, linear(s.color) * (s.intensity * 9.0f));
      glUniform3f(mu.spotShape + i, s.cosOuter, s.cosInner, s.range);
    }
    glUniformMatrix4fv(mu.shadowMatrix, 1, GL_FALSE, shadowMatrix.m);
    glUniform1f(mu.shadowOn, shadowOn ? 1.0f : 0.0f);
    glUniform1f(mu.shadowTexel, shadowTexel);
    glUniform1f(mu.shadowReach, shadowReach);
    glUniform1i(mu.tex, 0);
    glUniform1i(mu.shadowMap, 1);
  }

  void setMaterial(int material) {
    const MaterialDef* m = MaterialLibrary::get().at(material);
    const MeshProgram& p = meshProgs[meshSet + (m && m->water ? 1 : 0)];
    if (bound != &p) {
      glUseProgram(p.prog);
      bound = &p;
    }
    const MeshUniforms& mu = p.mu;
    GLuint tex = textures.forMaterial(material);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1f(mu.hasTex, tex ? 1.0f : 0.0f);
    glUniform2f(mu.uvScale, m ? m->uvScale.x : 1.0f, m ? m->uvScale.y : 1.0f);
    glUniform1f(mu.water, m && m->water ? 1.0f : 0.0f);
    glUniform1f(mu.reflective, m && m->reflective ? 1.0f : 0.0f);
  }

  // The sun's depth over what the camera looks at (ShadowFit.h), drawn again at the quality's
  // cadence: between, the last map and its matrix still hold, the world being where it was.
  void shadowPass(const ViewSetup& v, float aspect) {
    shadowOn = quality != RenderQuality::Low && list.sunIntensity > 0.05f;
    if (!shadowOn) {
      shadowDrawnAt = -1;
      return;
    }
    ShadowCost cost = shadowCost(quality);
    if (shadowDrawnAt >= 0 && shadowDrawnSize == cost.size && frameNo - shadowDrawnAt < cost.every) return;
    ShadowFit fit = fitShadow(v, aspect, list.sunDirection, cost.reach, cost.size);
    Mat4 bias = Mat4::trs({0.5f, 0.5f, 0.5f}, {}, {0.5f, 0.5f, 0.5f});
    shadowMatrix = bias * fit.viewProj;
    shadowTexel = 1.0f / cost.size;
    shadowReach = cost.reach;
    shadowDrawnAt = frameNo;
    shadowDrawnSize = cost.size;
    frame.bindShadow(cost.size);
    glUseProgram(shadowProg);
    glUniformMatrix4fv(glGetUniformLocation(shadowProg, "uViewProj"), 1, GL_FALSE, fit.viewProj.m);
    drawCalls += batches.draw(PassKind::Shadow, Frustum(fit.viewProj), fit.centre, [](int) {});
  }

  // Leaves depth writing off on return. The see-through pass after it relies on that: its surfaces
  // are tested against the opaque ones but do not hide each other.
  void sky(const ViewSetup& v, float aspect) {
    // Flips with the projection in scene, so the sky matches a mirrored picture.
    Vector3 right = v.rotation * Vector3::right() * (v.mirrored ? -1.0f : 1.0f);
    Vector3 up = v.rotation * Vector3::up(), fwd = v.rotation * Vector3::forward();
    float ty = std::tan(v.fov * Mathf::Deg2Rad * 0.5f);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);  // the screen quad winds the other way from the world's faces
    glUseProgram(skyProg);
    auto u = [&](const char* n) { return glGetUniformLocation(skyProg, n); };
    set3(u("uRight"), right);
    set3(u("uUp"), up);
    set3(u("uForward"), fwd);
    // Half the height and width of the view at distance 1: a 60 degree field of view at 16:9 gives
    // about 0.577 and 1.026.
    glUniform2f(u("uTan"), ty * aspect, ty);
    set3(u("uTop"), {list.skyTop.r, list.skyTop.g, list.skyTop.b});
    set3(u("uHorizon"), {list.skyHorizon.r, list.skyHorizon.g, list.skyHorizon.b});
    set3(u("uSunDir"), list.sunDirection.normalized());
    glUniform1f(u("uDay"), list.daylight() > 0.3f && list.sunIntensity > 0.05f ? 1.0f : 0.0f);
    frame.drawScreenQuad();
    ++drawCalls;
  }

  void scene(const ViewSetup& v, int x, int y, int w, int h) {
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glClearColor(list.skyHorizon.r, list.skyHorizon.g, list.skyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Faces wind counter-clockwise in the game's left-handed world; the view matrix mirrors
    // that into the right-handed eye space, where they come out clockwise.
    // A mirrored view swaps left and right, and with them the winding.
    glFrontFace(v.mirrored ? GL_CCW : GL_CW);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    float aspect = h > 0 ? static_cast<float>(w) / h : 1.0f;
    if (v.hasCamera) {
      float nearZ = std::max(0.05f, v.nearClip), farZ = std::max(v.nearClip + 1, v.farClip);
      Mat4 proj = Mat4::perspective(v.fov, aspect, nearZ, farZ);
      if (v.mirrored) proj = Mat4::trs({}, {}, {-1, 1, 1}) * proj;
      Mat4 vp = proj * Mat4::view(v.position, v.rotation);
      Frustum fr(vp);
      meshSet = pickSpots(v, fr) > 0 ? 2 : 0;
      for (int k = meshSet; k < meshSet + 2; ++k) {
        glUseProgram(meshProgs[k].prog);
        lightUniforms(v, vp, meshProgs[k].mu);
      }
      bound = &meshProgs[meshSet + 1];
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, frame.shadowTexture());
      auto mat = [this](int m) { setMaterial(m); };
      drawCalls += batches.draw(PassKind::Opaque, fr, v.position, mat);
      sky(v, aspect);
      glUseProgram(bound->prog);
      glDepthFunc(GL_LESS);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDisable(GL_CULL_FACE);
      drawCalls += batches.draw(PassKind::Translucent, fr, v.position, mat);
      glDisable(GL_BLEND);
    } else {
      sky(v, aspect);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
    glActiveTexture(GL_TEXTURE0);  // what a 2D pass drawn next (the widgets) expects
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;
int GlRenderer::lastDrawCalls() const { return impl_->drawCalls; }
const ViewSetup* GlRenderer::lastView() const { return impl_->list.view.hasCamera ? &impl_->list.view : nullptr; }
void GlRenderer::setTimed(bool on) { impl_->timed = on; }
double GlRenderer::lastDrawMs() const { return impl_->drawMs; }
double GlRenderer::lastViewsMs() const { return impl_->viewsMs; }
void GlRenderer::setRenderScale(float scale) { impl_->scale.fix(scale); }
float GlRenderer::renderScale() const { return impl_->scale.value(); }
void GlRenderer::addFrameTime(double ms) { impl_->scale.addFrame(ms); }
void GlRenderer::setQuality(RenderQuality q) { impl_->quality = q; }
RenderQuality GlRenderer::quality() const { return impl_->quality; }
RenderQuality GlRenderer::deviceQuality() const { return impl_->deviceQuality; }

std::string GlRenderer::init() {
  Impl& m = *impl_;
  for (int k = 0; k < kMeshVariants; ++k) {
    auto& p = m.meshProgs[k];
    std::string fragment = meshFragment(k);
    if (std::string e = buildProgram(p.prog, kMeshVariantNames[k], kMeshVertex, fragment.c_str()); !e.empty()) return e;
    p.mu.find(p.prog);
  }
  if (std::string e = buildProgram(m.shadowProg, "shadow", kShadowVertex, kShadowFragment); !e.empty()) return e;
  if (std::string e = buildProgram(m.skyProg, "sky", kSkyVertex, kSkyFragment); !e.empty()) return e;
  // A software rasteriser shades every sample of a multisampled frame: there the default
  // leaves anti-aliasing off, and the 3D pass starts at a low render scale.
  bool software = isSoftwareRasteriser(gpuName());
  if (software) m.deviceQuality = RenderQuality::Medium;
  m.quality = m.deviceQuality;
  m.scale = RenderScale(RenderScale::startFor(software));
  m.meshes.init();
  m.batches.init();
  m.frame.init();
  if (std::string e = m.target.init(); !e.empty()) return e;
  return glGetError() == GL_NO_ERROR ? "" : "OpenGL reported an error while setting up";
}

void GlRenderer::draw(int width, int height) {
  Impl& m = *impl_;
  if (width <= 0 || height <= 0) return;  // minimised: nothing to draw, and no frame to size
  // Restarts the sum here, so lastViewsMs covers the drawView calls made since the latest draw.
  m.viewsMs = 0;
  m.drawMs = m.pass([&] { m.drawFrame(width, height); });
}

void GlRenderer::Impl::drawFrame(int width, int height) {
  Impl& m = *this;
  ++m.frameNo;
  m.drawCalls = 0;
  m.list.gather();
  m.batches.build(m.list, m.meshes, m.frameNo);
  GLint target = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  m.shadowPass(m.list.view, static_cast<float>(width) / height);
  auto to = static_cast<GLuint>(target);
  int w = width, h = height;
  // Without a camera the frame is the sky alone: straight into the target, nothing to scale
  // up or smooth (and the first screen shown waits for no upscaling program to be built).
  bool world = m.list.view.hasCamera;
  int samples = world && m.quality == RenderQuality::High ? 4 : 1;
  m.target.begin(to, width, height, world ? m.scale.value() : 1.0f, samples, w, h);
  m.scene(m.list.view, 0, 0, w, h);
  m.target.end(to, width, height, m.quality == RenderQuality::High, m.frame);
}

// Draws another view into a rectangle of whatever framebuffer is bound, using the instances,
// lights and shadow map of the latest draw. That map surrounds the main view's surroundings, not
// this one's. The draw calls add to that frame's count.
void GlRenderer::drawView(const ViewSetup& view, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  impl_->viewsMs += impl_->pass([&] { impl_->scene(view, x, y, width, height); });
}

#include "platform/render/GlRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/DrawList.h"

namespace {

// Lighting and fog per vertex: a software renderer pays for every pixel, and flat boxes
// look the same either way (large planes are built as grids for the fog).
const char* kMeshVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform vec4 uColor;
uniform vec3 uSunDir;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform vec3 uFog;
uniform vec3 uEye;
uniform float uFogDensity;
out vec4 vColor;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vec3 n = normalize(mat3(uModel) * aNormal);
  float diff = max(dot(n, -uSunDir), 0.0);
  vec3 c = uColor.rgb * (uAmbient + uSun * diff);
  float f = 1.0 - exp(-length(w.xyz - uEye) * uFogDensity);
  vColor = vec4(mix(c, uFog, clamp(f, 0.0, 1.0)), uColor.a);
  gl_Position = uViewProj * w;
})";

const char* kMeshFS = R"(#version 330 core
in vec4 vColor;
out vec4 frag;
void main() { frag = vColor; })";

// The sky: a grid of rows across the screen at the far plane, coloured per vertex, drawn
// after the opaque objects so that covered pixels cost nothing.
const char* kSkyVS = R"(#version 330 core
layout(location = 0) in vec2 aNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTan;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec3 vColor;
void main() {
  vec3 dir = normalize(uForward + uRight * aNdc.x * uTan.x + uUp * aNdc.y * uTan.y);
  float t = clamp(dir.y * 2.5, 0.0, 1.0);
  vColor = dir.y >= 0.0 ? mix(uHorizon, uTop, t) : uHorizon * 0.8;
  gl_Position = vec4(aNdc, 1.0, 1.0);
})";

const char* kSkyFS = R"(#version 330 core
in vec3 vColor;
out vec4 frag;
void main() { frag = vec4(vColor, 1.0); })";

struct Mesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
};

struct Builder {
  std::vector<float> v;  // position, normal
  std::vector<GLuint> idx;
  GLuint vertex(Vector3 p, Vector3 n) {
    v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    return static_cast<GLuint>(v.size() / 6 - 1);
  }
  void quad(GLuint a, GLuint b, GLuint c, GLuint d) { idx.insert(idx.end(), {a, b, c, a, c, d}); }
};

Builder box() {
  Builder b;
  const Vector3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (auto f : n) {
    Vector3 u = std::fabs(f.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    Vector3 w = Vector3::Cross(f, u);
    Vector3 c = f * 0.5f;
    GLuint a = b.vertex(c - u * 0.5f - w * 0.5f, f), bb = b.vertex(c + u * 0.5f - w * 0.5f, f);
    GLuint cc = b.vertex(c + u * 0.5f + w * 0.5f, f), d = b.vertex(c - u * 0.5f + w * 0.5f, f);
    b.quad(a, bb, cc, d);
  }
  return b;
}

Builder cylinder(int seg = 18) {
  Builder b;
  for (int i = 0; i < seg; ++i) {
    float a0 = 2 * Mathf::PI * i / seg, a1 = 2 * Mathf::PI * (i + 1) / seg;
    Vector3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
    Vector3 p0 = n0 * 0.5f, p1 = n1 * 0.5f;
    b.quad(b.vertex(p0 + Vector3{0, -0.5f, 0}, n0), b.vertex(p1 + Vector3{0, -0.5f, 0}, n1),
           b.vertex(p1 + Vector3{0, 0.5f, 0}, n1), b.vertex(p0 + Vector3{0, 0.5f, 0}, n0));
    for (float y : {-0.5f, 0.5f}) {
      Vector3 up{0, y * 2, 0};
      GLuint c = b.vertex({0, y, 0}, up);
      GLuint e0 = b.vertex(p0 + Vector3{0, y, 0}, up), e1 = b.vertex(p1 + Vector3{0, y, 0}, up);
      b.idx.insert(b.idx.end(), {c, e0, e1});
    }
  }
  return b;
}

Builder sphere(int rings = 10, int seg = 16) {
  Builder b;
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= seg; ++s) {
      float th = Mathf::PI * r / rings, ph = 2 * Mathf::PI * s / seg;
      Vector3 n{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
      b.vertex(n * 0.5f, n);
    }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < seg; ++s) {
      GLuint a = r * (seg + 1) + s, c = a + seg + 1;
      b.quad(a, a + 1, c + 1, c);
    }
  return b;
}

Builder plane(int cells = 24) {
  Builder b;
  Vector3 up{0, 1, 0};
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) b.vertex({static_cast<float>(x) / cells - 0.5f, 0, static_cast<float>(z) / cells - 0.5f}, up);
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      GLuint a = z * (cells + 1) + x;
      b.quad(a, a + 1, a + cells + 2, a + cells + 1);
    }
  return b;
}

Mesh upload(const Builder& b) {
  Mesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.v.size() * sizeof(float)), b.v.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ebo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.idx.size() * sizeof(GLuint)), b.idx.data(),
               GL_STATIC_DRAW);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(1);
  glBindVertexArray(0);
  m.count = static_cast<GLsizei>(b.idx.size());
  return m;
}

std::string compile(GLuint& prog, const char* vs, const char* fs) {
  auto stage = [](GLenum kind, const char* src, std::string& err) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024];
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      err = log;
    }
    return s;
  };
  std::string err;
  GLuint v = stage(GL_VERTEX_SHADER, vs, err), f = stage(GL_FRAGMENT_SHADER, fs, err);
  if (!err.empty()) return "shader: " + err;
  prog = glCreateProgram();
  glAttachShader(prog, v);
  glAttachShader(prog, f);
  glLinkProgram(prog);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  return ok ? "" : "shader program does not link";
}

}  // namespace

struct GlRenderer::Impl {
  GLuint meshProg = 0, skyProg = 0;
  Mesh sky;
  Mesh meshes[4];
  DrawList list;
  int drawCalls = 0;
  GLint uViewProj = -1, uModel = -1, uColor = -1, uSunDir = -1, uSun = -1, uAmbient = -1, uFog = -1, uEye = -1,
        uFogDensity = -1;

  void drawItems(const std::vector<DrawItem>& items) {
    PrimitiveMesh bound = PrimitiveMesh::Box;
    bool any = false;
    for (auto& it : items) {
      if (!any || it.mesh != bound) {
        glBindVertexArray(meshes[static_cast<int>(it.mesh)].vao);
        bound = it.mesh;
        any = true;
      }
      glUniformMatrix4fv(uModel, 1, GL_FALSE, it.model.m);
      glUniform4f(uColor, it.color.r, it.color.g, it.color.b, it.color.a);
      glDrawElements(GL_TRIANGLES, meshes[static_cast<int>(it.mesh)].count, GL_UNSIGNED_INT, nullptr);
      ++drawCalls;
    }
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;
int GlRenderer::lastDrawCalls() const { return impl_->drawCalls; }
const ViewSetup* GlRenderer::lastView() const { return impl_->list.view.hasCamera ? &impl_->list.view : nullptr; }

std::string GlRenderer::init() {
  Impl& m = *impl_;
  if (std::string e = compile(m.meshProg, kMeshVS, kMeshFS); !e.empty()) return e;
  if (std::string e = compile(m.skyProg, kSkyVS, kSkyFS); !e.empty()) return e;
  {
    // Rows of screen positions from bottom to top: the gradient bends at the horizon.
    Builder sky;
    const int rows = 24;
    for (int r = 0; r <= rows; ++r)
      for (float x : {-1.0f, 1.0f}) sky.v.insert(sky.v.end(), {x, -1.0f + 2.0f * r / rows, 0, 0, 0, 0});
    for (int r = 0; r < rows; ++r) sky.quad(2 * r, 2 * r + 1, 2 * r + 3, 2 * r + 2);
    m.sky = upload(sky);
    glBindVertexArray(m.sky.vao);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glBindVertexArray(0);
  }
  m.meshes[static_cast<int>(PrimitiveMesh::Box)] = upload(box());
  m.meshes[static_cast<int>(PrimitiveMesh::Cylinder)] = upload(cylinder());
  m.meshes[static_cast<int>(PrimitiveMesh::Sphere)] = upload(sphere());
  m.meshes[static_cast<int>(PrimitiveMesh::Plane)] = upload(plane());
  for (auto [loc, name] : {std::pair{&m.uViewProj, "uViewProj"}, {&m.uModel, "uModel"}, {&m.uColor, "uColor"},
                           {&m.uSunDir, "uSunDir"}, {&m.uSun, "uSun"}, {&m.uAmbient, "uAmbient"}, {&m.uFog, "uFog"},
                           {&m.uEye, "uEye"}, {&m.uFogDensity, "uFogDensity"}})
    *loc = glGetUniformLocation(m.meshProg, name);
  return glGetError() == GL_NO_ERROR ? "" : "OpenGL reported an error while setting up";
}

void GlRenderer::draw(int width, int height) {
  Impl& m = *impl_;
  m.drawCalls = 0;
  m.list.gather();
  DrawList& L = m.list;
  glViewport(0, 0, width, height);
  glClearColor(L.skyHorizon.r, L.skyHorizon.g, L.skyHorizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  float aspect = height > 0 ? static_cast<float>(width) / height : 1.0f;
  const ViewSetup& v = L.view;

  if (v.hasCamera) {
    Mat4 vp = Mat4::perspective(v.fov, aspect, std::max(0.05f, v.nearClip), std::max(v.nearClip + 1, v.farClip)) *
              Mat4::view(v.position, v.rotation);
    glDepthFunc(GL_LESS);
    glUseProgram(m.meshProg);
    glUniformMatrix4fv(m.uViewProj, 1, GL_FALSE, vp.m);
    Vector3 sd = L.sunDirection.normalized();
    glUniform3f(m.uSunDir, sd.x, sd.y, sd.z);
    float si = std::clamp(L.sunIntensity, 0.0f, 2.0f);
    glUniform3f(m.uSun, L.sunColor.r * si, L.sunColor.g * si, L.sunColor.b * si);
    float sky = (L.skyTop.r + L.skyTop.g + L.skyTop.b) / 3;
    float amb = 0.3f + 0.25f * std::min(1.0f, sky * 2);  // nights stay readable
    glUniform3f(m.uAmbient, amb, amb, amb * 1.05f);
    glUniform3f(m.uFog, L.skyHorizon.r, L.skyHorizon.g, L.skyHorizon.b);
    glUniform3f(m.uEye, v.position.x, v.position.y, v.position.z);
    glUniform1f(m.uFogDensity, 0.0012f);
    auto dist = [&](const DrawItem& it) {
      Vector3 c{it.model.m[12], it.model.m[13], it.model.m[14]};
      return (c - v.position).sqrMagnitude();
    };
    // Nearest first, so the depth test skips hidden pixels early; endless ground planes
    // lie under everything else and go last.
    std::sort(L.opaque.begin(), L.opaque.end(), [&](const DrawItem& a, const DrawItem& b) {
      bool pa = a.mesh == PrimitiveMesh::Plane, pb = b.mesh == PrimitiveMesh::Plane;
      return pa != pb ? pb : dist(a) < dist(b);
    });
    m.drawItems(L.opaque);
    // Zones and water are drawn after the sky (below), see-through and farthest first.
    std::sort(L.translucent.begin(), L.translucent.end(),
              [&](const DrawItem& a, const DrawItem& b) { return dist(a) > dist(b); });
  }

  // The sky at the far plane, only where nothing was drawn.
  Vector3 right = v.rotation * Vector3::right(), up = v.rotation * Vector3::up(), fwd = v.rotation * Vector3::forward();
  float ty = std::tan(v.fov * Mathf::Deg2Rad * 0.5f);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glUseProgram(m.skyProg);
  auto u3 = [](GLuint p, const char* n, float a, float b, float c) { glUniform3f(glGetUniformLocation(p, n), a, b, c); };
  u3(m.skyProg, "uRight", right.x, right.y, right.z);
  u3(m.skyProg, "uUp", up.x, up.y, up.z);
  u3(m.skyProg, "uForward", fwd.x, fwd.y, fwd.z);
  glUniform2f(glGetUniformLocation(m.skyProg, "uTan"), ty * aspect, ty);
  u3(m.skyProg, "uTop", L.skyTop.r, L.skyTop.g, L.skyTop.b);
  u3(m.skyProg, "uHorizon", L.skyHorizon.r, L.skyHorizon.g, L.skyHorizon.b);
  glBindVertexArray(m.sky.vao);
  glDrawElements(GL_TRIANGLES, m.sky.count, GL_UNSIGNED_INT, nullptr);

  if (v.hasCamera && !L.translucent.empty()) {
    glUseProgram(m.meshProg);
    glDepthFunc(GL_LESS);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m.drawItems(L.translucent);
    glDisable(GL_BLEND);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

/*
 * Turns GLSL bodies held here as text into linked programs and supplies the bodies for the lit
 * meshes, the sun's shadow map and the sky. A body passes through glslSource for its version line,
 * then buildProgram either takes a kept program or compiles and links a new one. The mesh fragment
 * body is compiled in several variants chosen by preprocessor defines. Uniforms are set elsewhere
 * by name, so a rename here must be matched there. A GL context must be current before
 * buildProgram runs.
 */
#include "platform/render/GlShaders.h"

#include "platform/render/GlProgramCache.h"

// GLSL wants #version ahead of all other code, so bodies carry none and get it here; defines put
// in front of a body still land after it. GLSL ES gives fragment floats and sampler2DShadow no
// default precision, hence the extra lines.
std::string glslSource(const char* body) {
#ifdef __EMSCRIPTEN__
  std::string head = "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
#else
  std::string head = "#version 330 core\n";
#endif
  return head + body;
}

// Returns "" on success, otherwise a message for the caller to pass on. `name` serves only the
// kept-program calls and does not appear in errors.
std::string buildProgram(GLuint& prog, const char* name, const char* vertexBody, const char* fragmentBody) {
  std::string vertex = glslSource(vertexBody), fragment = glslSource(fragmentBody);
  if (loadKeptProgram(prog, name, vertex, fragment)) return "";
  auto stage = [](GLenum kind, const std::string& src, std::string& err) {
    const char* text = src.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    // Only the first failure's log is kept: the vertex stage runs first, so its log wins when both
    // stages fail.
    if (!ok && err.empty()) {
      char log[1024];
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      err = log;
    }
    return s;
  };
  std::string err;
  GLuint v = stage(GL_VERTEX_SHADER, vertex, err), f = stage(GL_FRAGMENT_SHADER, fragment, err);
  if (!err.empty()) return "shader: " + err;
  prog = glCreateProgram();
  bool keep = keepsPrograms();
#ifndef __EMSCRIPTEN__
  // The hint takes effect at the next link, so it has to be set before glLinkProgram.
  if (keep) glProgramParameteri(prog, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
  glAttachShader(prog, v);
  glAttachShader(prog, f);
  glLinkProgram(prog);
  // Deleting an attached shader only marks it; GL frees it once the program no longer holds it.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) return "shader program does not link";
  if (keep) keepProgram(prog, name, vertex, fragment);
  return "";
}

// Per vertex: position, normal, uv. Per instance: world matrix (4 columns), colour, emission
// and, in the emission's alpha, the material's uv size in metres (x) and (y) via iUv.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmissive;
layout(location = 9) in vec2 iUv;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec2 uUvScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmissive;
out vec4 vShadow;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(m) * aNormal;
  vUv = aUv * iUv * uUvScale;
  vColor = iColor;
  vEmissive = iEmissive.rgb;
  vShadow = uShadowMatrix * w;
  gl_Position = uViewProj * w;
}
)";

// Light is summed in linear values and the closing square root undoes toLinear; alpha passes
// through unchanged for blending. Normals are flipped by gl_FrontFacing, so lighting relies on the
// glFrontFace the renderer sets, also for mirrored views. The shadow bias grows from 1.5 texels
// facing the sun to 3.5 at grazing angles; with a reach of 110 shadows fade out between 88 and
// 110. The spot loop's bound of 8 must match the array sizes. Fog at density 0.0022 covers about
// 20% of the colour at 100 m.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmissive;
in vec4 vShadow;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform float uHasTex;
uniform float uShadowOn;
uniform float uShadowTexel;
uniform float uShadowReach;
uniform vec3 uSunDir;
uniform vec3 uSun;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uFog;
uniform vec3 uEye;
uniform float uFogDensity;
uniform float uWater;
uniform float uReflective;
uniform float uTime;
uniform int uSpotCount;
uniform vec3 uSpotPos[8];
uniform vec3 uSpotDir[8];
uniform vec3 uSpotColor[8];
uniform vec3 uSpotShape[8];
out vec4 frag;

// Gamma 2 instead of 2.2: a square and a square root cost a software renderer far less.
vec3 toLinear(vec3 c) { return c * c; }

// The sun's light that reaches this point: none where the map says something stands in front,
// fading to full towards the far edge of the map so that shadows end without a line.
float sunShadow(vec3 n, float dist) {
  if (uShadowOn < 0.5 || dist >= uShadowReach) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = uShadowTexel * (1.5 + 2.0 * (1.0 - abs(dot(n, uSunDir))));
  // One filtered tap: it compares four texels and blends them, so edges soften over a texel.
  float s = texture(uShadowMap, vec3(p.xy, p.z - bias));
  return mix(s, 1.0, smoothstep(uShadowReach * 0.8, uShadowReach, dist));
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec4 base = vColor;
  if (uHasTex > 0.5) base *= texture(uTex, vUv);
#ifdef WATER
  if (uWater > 0.5) {
    float r = sin(vWorld.x * 0.7 + uTime * 1.3) + sin(vWorld.z * 0.9 - uTime * 1.1);
    n = normalize(n + vec3(0.06 * r, 0.0, 0.05 * cos(vWorld.x * 0.5 + uTime)));
  }
#endif
  vec3 albedo = toLinear(base.rgb);
  float eyeDist = length(vWorld - uEye);
  vec3 light = mix(uGroundLight, uSkyLight, n.y * 0.5 + 0.5);
  float sunFacing = dot(n, -uSunDir);
  if (sunFacing > 0.0) light += uSun * sunFacing * sunShadow(n, eyeDist);
  vec3 toEye = (uEye - vWorld) / max(eyeDist, 0.001);
#ifdef SPOTS
  // Spots come nearest the eye first; far from the eye only the two nearest light a pixel.
  int spots = eyeDist > 60.0 ? min(uSpotCount, 2) : uSpotCount;
  for (int i = 0; i < 8; ++i) {
    if (i >= spots) break;
    vec3 d = uSpotPos[i] - vWorld;
    float dist = length(d);
    if (dist >= uSpotShape[i].z) continue;
    vec3 l = d / max(dist, 0.001);
    float cone = smoothstep(uSpotShape[i].x, uSpotShape[i].y, dot(-l, uSpotDir[i]));
    float fall = 1.0 / (1.0 + dist * dist * 0.008) * (1.0 - smoothstep(uSpotShape[i].z * 0.6, uSpotShape[i].z, dist));
    // Reflective sheeting sends the lamp's light back the way it came: bright to an eye
    // beside the lamp (the driver behind the headlights), dull from anywhere else.
    float retro = uReflective > 0.0 ? uReflective * 10.0 * pow(max(dot(l, toEye), 0.0), 12.0) * step(0.0, dot(n, l)) : 0.0;
    light += uSpotColor[i] * cone * fall * (max(dot(n, l), 0.0) + retro);
  }
#endif
  vec3 c = albedo * light + toLinear(vEmissive);
#ifdef WATER
  if (uWater > 0.5) {
    float fres = pow(1.0 - max(dot(n, toEye), 0.0), 4.0);
    c = mix(c, uSkyLight * 0.9, fres * 0.6);
  }
#endif
  if (uFogDensity > 0.0) c = mix(c, uFog, clamp(1.0 - exp(-eyeDist * uFogDensity), 0.0, 1.0));
  frag = vec4(sqrt(max(c, vec3(0.0))), base.a);
}
)";

// Indexed by the same bits as meshFragment: 1 is water, 2 is spots, so 3 is both.
const char* const kMeshVariantNames[kMeshVariants] = {"mesh", "mesh-water", "mesh-spots", "mesh-spots-water"};

// The renderer adds 1 for a water material to a base of 0 or 2, so water lit by spots asks for
// variant 3 and gets both defines.
std::string meshFragment(int variant) {
  std::string defines;
  if (variant & 1) defines += "#define WATER 1\n";
  if (variant & 2) defines += "#define SPOTS 1\n";
  return defines + kMeshFragment;
}

// Instance matrices sit at locations 3 to 6 as in kMeshVertex, since the same batches feed both
// programs; change them together. uViewProj is the sun's here, and uShadowMatrix is that matrix
// with -1..1 moved to 0..1.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0)); }
)";

// The colour is a constant; the mesh shader's shadow lookup compares depth.
const char* const kShadowFragment = R"(
out vec4 frag;
void main() { frag = vec4(1.0); }
)";

// A full-screen triangle pair at the far plane; the direction per pixel from the camera basis.
const char* const kSkyVertex = R"(
layout(location = 0) in vec3 aPos;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTan;
out vec3 vDir;
void main() {
  vDir = uForward + uRight * aPos.x * uTan.x + uUp * aPos.y * uTan.y;
  gl_Position = vec4(aPos.xy, 1.0, 1.0);
}
)";

// Works in on-screen colours, with no square root at the end; full mesh fog comes out as the same
// horizon colour. The top colour is reached at d.y of about 0.45, and directions below the horizon
// keep the horizon colour. The power of 900 makes the sun's tight disc, the power of 12 its wide
// glow. At night directions are cut into cells 1/220 wide, and a hash of at least 0.9965 makes a
// star, roughly one cell in 286, fading in above the horizon.
const char* const kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDir;
uniform float uDay;
out vec4 frag;
float hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
void main() {
  vec3 d = normalize(vDir);
  float t = clamp(d.y * 2.2, 0.0, 1.0);
  vec3 c = mix(uHorizon, uTop, sqrt(t));
  float s = max(dot(d, -uSunDir), 0.0);
  c += uDay * (vec3(1.0, 0.9, 0.7) * pow(s, 900.0) * 3.0 + vec3(1.0, 0.85, 0.6) * pow(s, 12.0) * 0.25);
  if (uDay < 0.5 && d.y > 0.02) {
    vec3 cell = floor(d * 220.0);
    float h = hash(cell);
    float star = step(0.9965, h) * smoothstep(0.02, 0.25, d.y);
    c += vec3(star * (0.5 + 0.5 * fract(h * 91.0)));
  }
  frag = vec4(c, 1.0);
}
)";

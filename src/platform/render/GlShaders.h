#pragma once
// The renderer's shader programs. One source serves desktop OpenGL 3.3 core and WebGL 2
// (GLSL ES 3.00): glslSource() puts the version line and precision qualifiers in front of
// every stage, and the bodies keep to what both languages have.
#include <string>

#include "platform/render/GlApi.h"

// The version line and precision qualifiers for this build, then `body`.
std::string glslSource(const char* body);

// Compiles and links a program from two stage bodies, or takes it linked from the program
// kept under `name` by an earlier run (GlProgramCache.h); "" or what failed.
std::string buildProgram(GLuint& prog, const char* name, const char* vertexBody, const char* fragmentBody);

// Lit meshes: instanced world matrices, colours and emission; sun with shadow map,
// hemisphere sky light, spot lights, texture, fog, gamma.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// A software renderer runs both sides of a branch for its pixels together, so what a mesh
// does not need is left out of its program: the spots' light (none by day) and the water's
// waves and sheen (water only). Variant k: +1 water, +2 spots.
constexpr int kMeshVariants = 4;
extern const char* const kMeshVariantNames[kMeshVariants];
std::string meshFragment(int variant);
// Depth only, from the sun.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The sky behind everything: gradient, sun disc by day, stars by night.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

constexpr int kMaxSpots = 8;

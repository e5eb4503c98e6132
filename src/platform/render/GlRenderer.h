#pragma once
// Draws the live scene in 3D into the current OpenGL 3.3 core context: the sky from the
// scene's sky material, then every object active in the hierarchy from its MeshRenderer,
// or, without one, from its colliders (ground, roads, trucks, the walking driver and the
// zones in colours a player can tell apart), seen from the active camera.
#include <memory>
#include <string>

struct ViewSetup;

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  // Compiles the shaders and builds the meshes; "" or what failed.
  std::string init();
  // Draws a frame of width x height pixels into the bound framebuffer.
  void draw(int width, int height);
  int lastDrawCalls() const;
  // The view of the last frame (nullptr before the first or without a camera).
  const ViewSetup* lastView() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

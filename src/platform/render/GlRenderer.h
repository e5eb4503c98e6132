#pragma once
// Draws the live scene in 3D into the current OpenGL 3.3 core (or WebGL 2) context: the
// sun's shadow map, the lit meshes of every object active in the hierarchy, the sky, then
// zones and water see-through, with anti-aliasing, from the active camera.
#include <memory>
#include <string>

struct ViewSetup;

// How much the renderer spends: the device sets the default, the player's settings may change it.
enum class RenderQuality { Low = 0, Medium = 1, High = 2 };

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  // Compiles the shaders and builds the meshes; "" or what failed.
  std::string init();
  // Gathers the scene and draws a frame of width x height pixels into the bound framebuffer.
  void draw(int width, int height);
  // Draws the scene gathered by the last draw() from another camera into a rectangle of the
  // bound framebuffer (a rear-view mirror): no shadow pass of its own, no anti-aliasing.
  void drawView(const ViewSetup& view, int x, int y, int width, int height);
  int lastDrawCalls() const;
  // The view of the last frame (nullptr before the first or without a camera).
  const ViewSetup* lastView() const;
  // The quality drawn with; until set, the choice for the device (after init(): Medium on a
  // software renderer, High otherwise).
  void setQuality(RenderQuality q);
  RenderQuality quality() const;
  RenderQuality deviceQuality() const;
  // The 3D pass is drawn at this share of the frame's width and height (0.5 .. 1) and scaled
  // up into it; what is drawn after draw() (the interface) keeps the full resolution.
  // 0: automatic (see RenderScale.h).
  void setRenderScale(float scale);
  // The scale the next 3D pass is drawn at.
  float renderScale() const;
  // Automatic scale: one whole frame's milliseconds (work and swap), so the scale can follow.
  void addFrameTime(double ms);
  // Benchmarks: each pass waits for its drawing to finish and is timed; the milliseconds of
  // the last draw() and of the drawView()s after it.
  void setTimed(bool on);
  double lastDrawMs() const;
  double lastViewsMs() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

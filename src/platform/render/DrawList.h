#pragma once
// What the renderer draws this frame, gathered from the live scene without any graphics
// library: primitive items with their world matrices and colours, the camera, the sun and
// the sky. Objects with a MeshRenderer draw that; others are drawn from their colliders
// and a few well-known names, coloured by role (zones, roads, ground, trucks, people).
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderMath.h"

struct DrawItem {
  PrimitiveMesh mesh = PrimitiveMesh::Box;
  Mat4 model;
  Color color;
};

struct ViewSetup {
  bool hasCamera = false;
  Vector3 position{0, 2, -10};
  Quaternion rotation;
  float fov = 60, nearClip = 0.3f, farClip = 3000;
};

struct DrawList {
  ViewSetup view;
  Vector3 sunDirection{0.3f, -0.8f, 0.5f};  // the way the light travels
  float sunIntensity = 1.0f;
  Color sunColor{1, 0.96f, 0.9f, 1};
  Color skyTop{0.3f, 0.45f, 0.7f, 1}, skyHorizon{0.75f, 0.8f, 0.88f, 1};
  std::vector<DrawItem> opaque, translucent;

  // Rebuilds everything from the loaded scenes.
  void gather();
};

// The colour a zone, road or other role is drawn in; {0,0,0,0} when the name and tag say nothing.
Color roleColor(const std::string& name, const std::string& tag, bool trigger);

#pragma once
// What the renderer draws this frame, gathered from the live scene without any graphics
// library: mesh items with their world matrices and materials, the camera, the sun, the
// spot lights of vehicles and the sky. Appearance comes only from components (MeshRenderer,
// ZoneMarker, Lamp, Light); an object with plain colliders and no MeshRenderer is drawn
// from them in one neutral colour, so that nothing solid is ever invisible.
// The vectors keep their capacity between frames: gathering allocates nothing once warm.
#include <string>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderMath.h"

enum class MeshKind : uint8_t { Primitive, Data, Model };

struct DrawItem {
  MeshKind kind = MeshKind::Primitive;
  PrimitiveMesh primitive = PrimitiveMesh::Box;
  const std::shared_ptr<const MeshData>* data = nullptr;  // kind Data: a live MeshRenderer's
  const std::string* model = nullptr;  // kind Model: the file name, owned by a live MeshRenderer
  Mat4 world;
  Color color{1, 1, 1, 1};
  Color emissive{0, 0, 0, 1};
  int material = -1;      // index in MaterialLibrary, -1 for none
  Vector2 uvSize{1, 1};   // metres the unit uv square spans on this item
  bool castShadows = true;
  bool translucent = false;
  bool ground = false;  // land under everything: casts no shadow, drawn after what stands on it
};

struct ViewSetup {
  bool hasCamera = false;
  Vector3 position{0, 2, -10};
  Quaternion rotation;
  float fov = 60, nearClip = 0.3f, farClip = 3000;
  bool mirrored = false;  // left and right swapped, as a mirror shows them
};

// A cone of light from a vehicle's Light component (headlights).
struct SpotLight {
  Vector3 position, direction;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float range = 70;
  float cosOuter = 0.85f, cosInner = 0.95f;
};

struct DrawList {
  ViewSetup view;
  Vector3 sunDirection{0.3f, -0.8f, 0.5f};  // the way the light travels
  float sunIntensity = 1.0f;
  Color sunColor{1, 0.96f, 0.9f, 1};
  Color skyTop{0.3f, 0.45f, 0.7f, 1}, skyHorizon{0.75f, 0.8f, 0.88f, 1};
  std::vector<DrawItem> items;
  std::vector<SpotLight> spots;
  float time = 0;  // seconds, for blinking and bobbing

  // Refills everything from the loaded scenes.
  void gather();
  // How bright the sky is, 0 (night) to 1 (noon), from its colours.
  float daylight() const;
};

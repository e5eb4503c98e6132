#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

// A directional (sun) or point light.
class Light : public Component {
 public:
  static void Register(TypeBuilder<Light>& t);
  const char* typeName() const override { return "Light"; }
  float intensity = 1.0f;
  Color color{1, 0.96f, 0.9f, 1};
  bool enabled = true;
};

// What the active camera sees; the desktop renderer draws from the active one.
class Camera : public Component {
 public:
  static void Register(TypeBuilder<Camera>& t);
  const char* typeName() const override { return "Camera"; }
  float fieldOfView = 60.0f;
  float nearClip = 0.3f;
  float farClip = 3000.0f;
  int depth = 0;  // the highest-depth camera active in the hierarchy is drawn
  bool enabled = true;
  void onWorldActiveChanged(bool active) override;
  // The camera the player sees through: the highest depth among the enabled ones active in
  // the hierarchy, the later in the hierarchy on a tie (as the renderer chooses it); nullptr
  // when there is none. The live cameras are kept on a list: no walk of the world.
  static const Camera* viewing();
};

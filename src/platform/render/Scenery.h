#pragma once
// Appearance components that move or multiply what is drawn. They change only the
// picture, never an object's transform, so physics and playtests see the scene as it is.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

// Turns the object's look (its MeshRenderer and those below it) about a local axis:
// windmill sails, fans.
class Spin : public Component {
 public:
  static void Register(TypeBuilder<Spin>& t);
  const char* typeName() const override { return "Spin"; }
  Vector3 axis{0, 0, 1};
  float degreesPerSecond = 40;
};

// Copies of a model strewn over a rectangle around the object (trees, bushes, rocks),
// keeping clear a strip of `clear` metres each side of its local z axis (the road).
// The same seed always gives the same places.
class Scatter : public Component {
 public:
  static void Register(TypeBuilder<Scatter>& t);
  const char* typeName() const override { return "Scatter"; }
  std::string model;
  int count = 50;
  Vector2 area{200, 400};  // x, z extents in metres
  float clear = 10;
  float spacing = 0;       // > 0: one row along local z at this spacing instead (fences)
  float height = 0;        // local y of the ground
  float minScale = 0.8f, maxScale = 1.3f;
  int seed = 1;
  // Places worked out once, each standing `lift` above `height` where the land rises.
  struct Place { float x, z, turn, scale, lift = 0; };
  std::vector<Place> placed;
  int placedFor = -1;
};

// A person: torso and head, two arms and two legs from the models
// models/<look>_torso.gltf, _arm.gltf and _leg.gltf, the limbs swinging as it walks.
class Figure : public Component {
 public:
  static void Register(TypeBuilder<Figure>& t);
  const char* typeName() const override { return "Figure"; }
  std::string look = "worker";
  float stride = 1.4f;  // metres per step
  // Walking state between frames, and the model files of `look`.
  Vector3 lastPosition;
  float lastTime = 0, phase = 0, swing = 0;
  bool seen = false;
  std::string files[3], filesFor;
};

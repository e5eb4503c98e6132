#pragma once
// What an object looks like in the desktop window: a primitive mesh of a colour, sized
// in the object's local space (before its scale) and offset by `center`. Objects without
// one are drawn from their colliders (see the renderer).
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/MeshData.h"

enum class PrimitiveMesh { Box, Cylinder, Sphere, Plane };

class MeshRenderer : public Component {
 public:
  static void Register(TypeBuilder<MeshRenderer>& t);
  const char* typeName() const override { return "MeshRenderer"; }
  PrimitiveMesh mesh = PrimitiveMesh::Box;
  Color color{0.7f, 0.7f, 0.7f, 1};
  Vector3 size = Vector3::one();  // full extents; cylinders stand along y
  Vector3 center;
  bool enabled = true;
  std::shared_ptr<const MeshData> meshData;  // geometry built in code; drawn instead of `mesh` when set
};

#pragma once
// What an object looks like: a mesh (a primitive, the object's own colliders, a glTF model
// file or geometry built in code) with a material. Primitives are sized in the object's
// local space (before its scale) and offset by `center`.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/MeshData.h"

// Collider: the shapes of the object's colliders (a road or a ground slab drawn as it is).
enum class PrimitiveMesh { Box, Cylinder, Sphere, Plane, Collider };

class MeshRenderer : public Component {
 public:
  static void Register(TypeBuilder<MeshRenderer>& t);
  const char* typeName() const override { return "MeshRenderer"; }
  PrimitiveMesh mesh = PrimitiveMesh::Box;
  std::string model;     // a glTF file under assets/ (e.g. "models/truck1.gltf"); drawn instead of `mesh`
  std::string material;  // a name in assets/materials.json: colour, texture, emission
  Color color{0.7f, 0.7f, 0.7f, 1};  // the colour without a material; a model's parts are tinted by it
  Color emissive{0, 0, 0, 1};        // light of its own (lamps, signs), added after lighting
  Vector3 size = Vector3::one();     // full extents; cylinders stand along y
  Vector3 center;
  bool enabled = true;
  bool castShadows = true;
  std::shared_ptr<const MeshData> meshData;  // geometry built in code; drawn instead of `mesh` when set
};

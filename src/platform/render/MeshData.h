#pragma once
// Geometry built in code (road ribbons, terrain, ground markers): what a MeshRenderer shows
// when it holds one. Plain data, no graphics library; the renderer uploads it once and keeps
// it for as long as some renderer holds the pointer.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

struct MeshData {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;   // one per position
  std::vector<Vector2> uvs;       // one per position, or empty
  std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from the front
};

#include "platform/render/TerrainMesh.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Object.h"
#include "platform/core/ProcessState.h"
#include "platform/physics/TerrainCollider.h"

MeshData buildTerrainMesh(const TerrainCollider& t) {
  MeshData d;
  const int cols = t.columns, rows = t.rows;
  if (cols < 2 || rows < 2 || t.heights.size() != static_cast<size_t>(cols) * rows) return d;
  auto h = [&](int i, int j) {
    return t.heights[static_cast<size_t>(std::clamp(j, 0, rows - 1)) * cols + std::clamp(i, 0, cols - 1)];
  };
  const float s = t.spacing, x0 = t.center.x - (cols - 1) * 0.5f * s, z0 = t.center.z - (rows - 1) * 0.5f * s;
  d.positions.reserve(static_cast<size_t>(cols) * rows);
  d.normals.reserve(d.positions.capacity());
  d.uvs.reserve(d.positions.capacity());
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      Vector3 p{x0 + i * s, t.center.y + h(i, j), z0 + j * s};
      d.positions.push_back(p);
      // Smooth: the slope across the neighbours on each side.
      Vector3 n{(h(i - 1, j) - h(i + 1, j)) / (2 * s), 1, (h(i, j - 1) - h(i, j + 1)) / (2 * s)};
      d.normals.push_back(n.normalized());
      d.uvs.push_back({p.x, p.z});
    }
  d.indices.reserve(static_cast<size_t>(cols - 1) * (rows - 1) * 6);
  for (int j = 0; j + 1 < rows; ++j)
    for (int i = 0; i + 1 < cols; ++i) {
      uint32_t a = j * cols + i, right = a + 1, up = a + cols, both = up + 1;
      // Split from (i + 1, j) to (i, j + 1), as physics splits the cell; facing up.
      d.indices.insert(d.indices.end(), {a, up, right, right, up, both});
    }
  return d;
}

namespace {
struct Kept {
  Ref<TerrainCollider> owner;
  std::shared_ptr<const MeshData> mesh;
};
std::unordered_map<const TerrainCollider*, Kept>& kept() {
  static auto* m = [] {
    auto* map = new std::unordered_map<const TerrainCollider*, Kept>;
    ProcessState::add([map] { map->clear(); });
    return map;
  }();
  return *m;
}
}  // namespace

const std::shared_ptr<const MeshData>& terrainMesh(const TerrainCollider& t) {
  auto& map = kept();
  auto it = map.find(&t);
  if (it != map.end() && it->second.owner.get() == &t) return it->second.mesh;
  std::erase_if(map, [](const auto& e) { return !e.second.owner; });
  Kept& k = map[&t];
  k.owner.reset(const_cast<TerrainCollider*>(&t));
  k.mesh = std::make_shared<const MeshData>(buildTerrainMesh(t));
  return k.mesh;
}

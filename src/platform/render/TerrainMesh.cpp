#include "platform/render/TerrainMesh.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Object.h"
#include "platform/core/ProcessState.h"
#include "platform/physics/TerrainCollider.h"

namespace {

struct Grid {
  const TerrainCollider& t;
  int cols, rows;
  float x0, z0;
  float h(int i, int j) const {
    return t.heights[static_cast<size_t>(std::clamp(j, 0, rows - 1)) * cols + std::clamp(i, 0, cols - 1)];
  }
  Vector3 point(int i, int j) const { return {x0 + i * t.spacing, t.center.y + h(i, j), z0 + j * t.spacing}; }
  // Smooth: the slope across the neighbours on each side.
  Vector3 normal(int i, int j) const {
    float s = t.spacing;
    return Vector3{(h(i - 1, j) - h(i + 1, j)) / (2 * s), 1, (h(i, j - 1) - h(i, j + 1)) / (2 * s)}.normalized();
  }
  // Every point a tile's vertices and normals read has the same height.
  bool flat(int i0, int j0, int i1, int j1) const {
    float v = h(i0, j0);
    for (int j = j0 - 1; j <= j1 + 1; ++j)
      for (int i = i0 - 1; i <= i1 + 1; ++i)
        if (h(i, j) != v) return false;
    return true;
  }
};

uint32_t addVertex(MeshData& d, const Grid& g, int i, int j) {
  Vector3 p = g.point(i, j);
  d.positions.push_back(p);
  d.normals.push_back(g.normal(i, j));
  d.uvs.push_back({p.x, p.z});
  return static_cast<uint32_t>(d.positions.size() - 1);
}

// Cells [i0, i1) x [j0, j1) as the grid's own triangles.
MeshData fullTile(const Grid& g, int i0, int j0, int i1, int j1) {
  MeshData d;
  const int w = i1 - i0 + 1;
  for (int j = j0; j <= j1; ++j)
    for (int i = i0; i <= i1; ++i) addVertex(d, g, i, j);
  for (int j = 0; j < j1 - j0; ++j)
    for (int i = 0; i < i1 - i0; ++i) {
      uint32_t a = j * w + i, right = a + 1, up = a + w, both = up + 1;
      // Split from (i + 1, j) to (i, j + 1), as physics splits the cell; facing up.
      d.indices.insert(d.indices.end(), {a, up, right, right, up, both});
    }
  return d;
}

// A flat tile: its middle joined to each border point in turn, wound as the grid's cells are.
MeshData fanTile(const Grid& g, int i0, int j0, int i1, int j1) {
  MeshData d;
  // The middle grid point (the tile's own plane holds it: every point of a flat tile does).
  uint32_t mid = addVertex(d, g, (i0 + i1) / 2, (j0 + j1) / 2);
  std::vector<uint32_t> ring;  // the border, once round: along j0, up i1, back along j1, down i0
  for (int i = i0; i < i1; ++i) ring.push_back(addVertex(d, g, i, j0));
  for (int j = j0; j < j1; ++j) ring.push_back(addVertex(d, g, i1, j));
  for (int i = i1; i > i0; --i) ring.push_back(addVertex(d, g, i, j1));
  for (int j = j1; j > j0; --j) ring.push_back(addVertex(d, g, i0, j));
  for (size_t k = 0; k < ring.size(); ++k) {
    uint32_t b = ring[k], c = ring[(k + 1) % ring.size()];
    // The grid's cells turn from +z towards +x seen from above; the ring turns the other way.
    d.indices.insert(d.indices.end(), {mid, c, b});
  }
  return d;
}

}  // namespace

std::vector<MeshData> buildTerrainTiles(const TerrainCollider& t) {
  std::vector<MeshData> tiles;
  const int cols = t.columns, rows = t.rows;
  if (cols < 2 || rows < 2 || t.heights.size() != static_cast<size_t>(cols) * rows) return tiles;
  const float s = t.spacing;
  Grid g{t, cols, rows, t.center.x - (cols - 1) * 0.5f * s, t.center.z - (rows - 1) * 0.5f * s};
  for (int j0 = 0; j0 + 1 < rows; j0 += kTerrainTileCells)
    for (int i0 = 0; i0 + 1 < cols; i0 += kTerrainTileCells) {
      int i1 = std::min(i0 + kTerrainTileCells, cols - 1), j1 = std::min(j0 + kTerrainTileCells, rows - 1);
      tiles.push_back(g.flat(i0, j0, i1, j1) ? fanTile(g, i0, j0, i1, j1) : fullTile(g, i0, j0, i1, j1));
    }
  return tiles;
}

namespace {
struct Kept {
  Ref<TerrainCollider> owner;
  std::vector<std::shared_ptr<const MeshData>> tiles;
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

const std::vector<std::shared_ptr<const MeshData>>& terrainTiles(const TerrainCollider& t) {
  auto& map = kept();
  auto it = map.find(&t);
  if (it != map.end() && it->second.owner.get() == &t) return it->second.tiles;
  std::erase_if(map, [](const auto& e) { return !e.second.owner; });
  Kept& k = map[&t];
  k.owner.reset(const_cast<TerrainCollider*>(&t));
  for (MeshData& tile : buildTerrainTiles(t)) k.tiles.push_back(std::make_shared<const MeshData>(std::move(tile)));
  return k.tiles;
}

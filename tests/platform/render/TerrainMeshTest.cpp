// The land is drawn in tiles that together are exactly the collider's grid: no cell left
// open or covered twice, every triangle facing up, every point on the collider's surface;
// flat tiles take far fewer triangles than the grid's own.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/TerrainCollider.h"
#include "platform/render/TerrainMesh.h"

namespace {

// 41 x 37 points 2 m apart: flat at 1.5 m but for a hill in one corner, so that some tiles
// are flat and some are not, and the last tiles in each direction are part tiles.
void makeLand(TerrainCollider& t) {
  t.columns = 41;
  t.rows = 37;
  t.spacing = 2;
  t.center = {3, 0.5f, -4};
  for (int j = 0; j < t.rows; ++j)
    for (int i = 0; i < t.columns; ++i) {
      float d = std::hypot(i - 32.0f, j - 28.0f);
      t.heights.push_back(1.5f + (d < 6 ? 6 - d : 0));
    }
}

size_t triangles(const MeshData& d) { return d.indices.size() / 3; }

TEST(TerrainMeshTest, TheTilesAreTheGridItselfFacingUp) {
  TerrainCollider t;
  makeLand(t);
  std::vector<MeshData> tiles = buildTerrainTiles(t);
  int across = (t.columns - 1 + kTerrainTileCells - 1) / kTerrainTileCells;
  int down = (t.rows - 1 + kTerrainTileCells - 1) / kTerrainTileCells;
  ASSERT_EQ(tiles.size(), static_cast<size_t>(across * down));
  double area = 0;
  float worstHeight = 0;
  for (const MeshData& d : tiles) {
    ASSERT_EQ(d.normals.size(), d.positions.size());
    ASSERT_EQ(d.uvs.size(), d.positions.size());
    for (const Vector3& p : d.positions) {
      float y = 0;
      ASSERT_TRUE(t.heightAt(p.x, p.z, y)) << p.x << ", " << p.z;
      worstHeight = std::max(worstHeight, std::fabs(y - p.y));
    }
    for (size_t k = 0; k + 2 < d.indices.size(); k += 3) {
      Vector3 a = d.positions[d.indices[k]], b = d.positions[d.indices[k + 1]], c = d.positions[d.indices[k + 2]];
      // The grid's winding, (i, j) -> (i, j + 1) -> (i + 1, j), turns this way seen from above.
      double turn = static_cast<double>(b.x - a.x) * (c.z - a.z) - static_cast<double>(b.z - a.z) * (c.x - a.x);
      EXPECT_LE(turn, 1e-6) << "a triangle facing down";
      area -= turn / 2;
    }
  }
  EXPECT_LT(worstHeight, 1e-4f);
  // Facing up everywhere and summing to the grid's area: nothing open, nothing twice.
  EXPECT_NEAR(area, (t.columns - 1) * (t.rows - 1) * t.spacing * t.spacing, 1e-3);
}

TEST(TerrainMeshTest, AFlatTileIsAFanAndAHillyOneTheFullGrid) {
  TerrainCollider t;
  makeLand(t);
  std::vector<MeshData> tiles = buildTerrainTiles(t);
  const size_t full = 2 * kTerrainTileCells * kTerrainTileCells;
  // The first tile is flat out to the points round it; the hill stands in the last one.
  EXPECT_EQ(triangles(tiles.front()), 4u * kTerrainTileCells);
  EXPECT_EQ(triangles(tiles.back()), 2u * (40 - 2 * kTerrainTileCells) * (36 - 2 * kTerrainTileCells));
  EXPECT_LT(triangles(tiles.front()) * 4, full);
  for (const Vector3& n : tiles.front().normals) EXPECT_FLOAT_EQ(n.y, 1);
}

TEST(TerrainMeshTest, AGridWithoutItsHeightsDrawsNothing) {
  TerrainCollider t;
  makeLand(t);
  t.heights.pop_back();
  EXPECT_TRUE(buildTerrainTiles(t).empty());
}

}  // namespace

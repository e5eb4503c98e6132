#pragma once
// The drawn face of a height-field collider: the very triangles physics meets (the same
// grid points and the same split of each cell), with smooth normals and texture
// coordinates in metres. It comes in square tiles of kTerrainTileCells cells a side, so a
// view draws only the tiles it sees. A tile that is flat out to the grid points around it
// (normals included) is the same plane in a fan from its middle to each of its border
// points: a few dozen triangles instead of hundreds, and every border point still shared
// with the neighbouring tile, so no seam can open between them. Built once per collider
// and kept while it lives.
#include <memory>
#include <vector>

#include "platform/render/MeshData.h"

class TerrainCollider;

constexpr int kTerrainTileCells = 16;

// The tiles in the collider's local space (before the object's scale, `center` included);
// none when the collider holds no grid.
std::vector<MeshData> buildTerrainTiles(const TerrainCollider& t);
// The kept tiles of a live collider, built on first use; valid until the collider goes.
const std::vector<std::shared_ptr<const MeshData>>& terrainTiles(const TerrainCollider& t);

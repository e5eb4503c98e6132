#pragma once
// The drawn face of a height-field collider: the very triangles physics meets (the same
// grid points and the same split of each cell), with smooth normals and texture
// coordinates in metres. Built once per collider and kept while it lives.
#include <memory>

#include "platform/render/MeshData.h"

class TerrainCollider;

// The mesh in the collider's local space (before the object's scale, `center` included).
MeshData buildTerrainMesh(const TerrainCollider& t);
// The kept mesh of a live collider, built on first use; valid until the collider goes.
const std::shared_ptr<const MeshData>& terrainMesh(const TerrainCollider& t);

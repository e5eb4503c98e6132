#pragma once
// Ground as a height field: a grid of `columns` x `rows` heights, `spacing` metres apart,
// centred on the object's position (+ `center`) in its local x-z plane; row j runs along
// local x at z = (j - (rows - 1) / 2) * spacing. Each cell is two triangles split along the
// diagonal from its (+x, -z) corner to its (-x, +z) corner, the same split physics uses, so
// heightAt() and a mesh drawn from the grid (MeshRenderer "Collider") are exactly the
// ground the wheels meet. Static only: never part of a body; a trigger flag is ignored.
#include <string>
#include <vector>

#include "platform/physics/Collider.h"

class TerrainCollider : public Collider {
 public:
  static void Register(TypeBuilder<TerrainCollider>& t);
  const char* typeName() const override { return "TerrainCollider"; }
  int columns = 2;
  int rows = 2;
  float spacing = 10.0f;       // m between grid points, before the object's scale
  std::vector<float> heights;  // columns x rows, row by row, local y
  ColliderShape shape() const override;

  // The local height of the ground at local (x, z); false outside the grid.
  bool heightAt(float x, float z, float& y) const;
  // The world height of the ground under a world position; false outside the grid.
  bool groundAt(Vector3 world, float& y) const;
  // The lowest and highest local height.
  float lowest() const;
  float highest() const;
  // The lowest world height of any live terrain, or -infinity when none is live: below
  // it a vehicle has fallen out of the level.
  static float lowestLive();
  // The world height of the highest live terrain under a world position; false when none.
  static bool liveGroundAt(Vector3 world, float& y);

  void onWorldActiveChanged(bool active) override;

 protected:
  std::string shapeProblem() const override;

 private:
  float lowestWorld_ = 0;  // world height of the lowest point, taken when it went live
};

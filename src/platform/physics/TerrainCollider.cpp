/*
 * Turns a grid of heights into ground that physics can collide with and other code can query.
 * heightAt() does the lookup in local space, groundAt() wraps it in the object's transform, and
 * liveGroundAt() takes the highest answer among the terrains in the live list.
 * onWorldActiveChanged() maintains that list, so the static queries see only active terrains.
 */
#include "platform/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/LiveList.h"
#include "platform/core/Registry.h"

namespace {
constexpr long kMostPoints = 4'000'000;  // a grid beyond this is a mistake in the file
}  // namespace

ColliderShape TerrainCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::HeightField;
  // The shape points back at this collider instead of copying the heights, so it must not outlive
  // it.
  s.terrain = this;
  return s;
}

std::string TerrainCollider::shapeProblem() const {
  if (columns < 2 || rows < 2) return "columns and rows must be 2 or more";
  if (static_cast<long>(columns) * rows > kMostPoints) return "more than 4000000 grid points";
  if (!(spacing > 0 && std::isfinite(spacing))) return "spacing must be more than 0";
  if (heights.size() != static_cast<size_t>(columns) * rows)
    return "heights holds " + std::to_string(heights.size()) + " values, columns x rows is " +
           std::to_string(static_cast<long>(columns) * rows);
  for (float h : heights)
    if (!std::isfinite(h)) return "heights must be finite numbers";
  return "";
}

bool TerrainCollider::heightAt(float x, float z, float& y) const {
  if (columns < 2 || rows < 2 || !(spacing > 0) || heights.size() != static_cast<size_t>(columns) * rows) return false;
  // Grid coordinates count from the corner: with 3 columns 10 apart and no offset, x = 5 gives 0.5
  // + 1 = 1.5, halfway through the second cell.
  float gx = (x - center.x) / spacing + (columns - 1) * 0.5f, gz = (z - center.z) / spacing + (rows - 1) * 0.5f;
  if (!(gx >= 0 && gz >= 0 && gx <= columns - 1 && gz <= rows - 1)) return false;
  // The far edge belongs to the last cell: with 3 columns, gx = 2 gives i = 1 and u = 1, so no
  // corner is read past the grid.
  int i = std::min(static_cast<int>(gx), columns - 2), j = std::min(static_cast<int>(gz), rows - 2);
  float u = gx - i, v = gz - j;
  auto h = [&](int a, int b) { return heights[static_cast<size_t>(j + b) * columns + i + a]; };
  // The two triangles of the cell, split from (1, 0) to (0, 1).
  if (u + v <= 1) y = h(0, 0) + u * (h(1, 0) - h(0, 0)) + v * (h(0, 1) - h(0, 0));
  else y = h(1, 1) + (1 - u) * (h(0, 1) - h(1, 1)) + (1 - v) * (h(1, 0) - h(1, 1));
  y += center.y;
  return true;
}

bool TerrainCollider::groundAt(Vector3 world, float& y) const {
  const Transform& t = transform();
  Vector3 local = t.InverseTransformPoint(world);
  float h;
  if (!heightAt(local.x, local.z, h)) return false;
  y = t.TransformPoint({local.x, h, local.z}).y;
  return true;
}

float TerrainCollider::lowest() const { return heights.empty() ? 0 : *std::min_element(heights.begin(), heights.end()); }
float TerrainCollider::highest() const { return heights.empty() ? 0 : *std::max_element(heights.begin(), heights.end()); }

void TerrainCollider::onWorldActiveChanged(bool active) {
  Collider::onWorldActiveChanged(active);
  if (active) {
    // lowest() leaves out center, so it is added here before the transform.
    lowestWorld_ = transform().TransformPoint(center + Vector3{0, lowest(), 0}).y;
    LiveList<TerrainCollider>::get().add(this);
  } else {
    LiveList<TerrainCollider>::get().remove(this);
  }
}

float TerrainCollider::lowestLive() {
  float low = INFINITY;
  LiveList<TerrainCollider>::get().newest([&](const TerrainCollider& t) {
    if (!t.heights.empty()) low = std::min(low, t.lowestWorld_);
    return false;
  });
  // With no heights to go by the result is -infinity, so a test for being below it cannot succeed.
  return std::isinf(low) ? -INFINITY : low;
}

bool TerrainCollider::liveGroundAt(Vector3 world, float& y) {
  bool found = false;
  LiveList<TerrainCollider>::get().newest([&](const TerrainCollider& t) {
    float h;
    // y may hold anything on entry, so found guards the first comparison; grounds at 2 and 5 give
    // 5.
    if (t.groundAt(world, h) && (!found || h > y)) {
      y = h;
      found = true;
    }
    return false;
  });
  return found;
}

void TerrainCollider::Register(TypeBuilder<TerrainCollider>& t) {
  t.field("columns", &TerrainCollider::columns);
  t.field("rows", &TerrainCollider::rows);
  t.field("spacing", &TerrainCollider::spacing);
  t.field("heights", &TerrainCollider::heights);
}

static const TypeRegistration<TerrainCollider> regTerrain("TerrainCollider");

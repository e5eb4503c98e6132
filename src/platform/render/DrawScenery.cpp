#include "platform/render/DrawScenery.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TerrainCollider.h"

namespace {

constexpr float kLookFrom = 80;  // m above a scattered copy the ground is looked for from

// Stores the address of file, so the string must outlive the item; callers pass members of
// components, not temporaries.
DrawItem& modelItem(DrawList& out, const std::string& file, const Mat4& world) {
  DrawItem& it = out.items.emplace_back();
  it.kind = MeshKind::Model;
  it.model = &file;
  it.world = world;
  return it;
}

// A small, fast generator: the same seed gives the same scenery on every machine.
struct Lcg {
  uint32_t s;
  float next() {
    s = s * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, which a float holds exactly, so the result is at least 0 and below
    // 1.
    return static_cast<float>(s >> 8) / 16777216.0f;
  }
};

// Where a copy may stand on a level's land, and how far above the scatter's ground: on the
// height field where it rises (the bank beyond the fence), never where something is built
// over it (a road on its embankment, a yard, a rail). A row (a fence) only follows the land.
// Without live land (the menu) everything stands as placed.
bool groundFor(const Scatter& s, const Mat4& world, Scatter::Place& p) {
  if (!std::isfinite(TerrainCollider::lowestLive())) return true;
  Vector3 base = world.point({p.x, s.height, p.z});
  float ground = 0;
  if (s.spacing > 0) {
    if (TerrainCollider::liveGroundAt(base, ground)) p.lift = std::max(0.0f, ground - base.y);
    return true;
  }
  RaycastHit hit;
  PhysicsWorld* physics = PhysicsWorld::current();
  if (!physics || !physics->raycast(base + Vector3{0, kLookFrom, 0}, {0, -1, 0}, 2 * kLookFrom, hit)) return true;
  if (!dynamic_cast<const TerrainCollider*>(hit.collider)) return false;
  p.lift = std::max(0.0f, hit.point.y - base.y);
  return true;
}

}  // namespace

void addFigure(DrawList& out, Figure& f, const Transform& tr) {
  if (f.filesFor != f.look || f.files[0].empty()) {
    f.filesFor = f.look;
    const char* part[3] = {"_torso.gltf", "_arm.gltf", "_leg.gltf"};
    for (int i = 0; i < 3; ++i) f.files[i] = "models/" + f.look + part[i];
  }
  Vector3 pos = tr.position();
  float dt = out.time - f.lastTime;
  // Skips the first sight, a stopped clock and gaps of half a second or more, which would give a
  // false speed.
  if (f.seen && dt > 0 && dt < 0.5f) {
    Vector3 d = pos - f.lastPosition;
    d.y = 0;
    float speed = d.magnitude() / dt;
    // Half a swing cycle per stride: 0.4 m at a stride of 0.8 adds a quarter turn.
    f.phase += d.magnitude() / std::max(0.2f, f.stride) * Mathf::PI;
    float target = std::min(1.0f, speed / 3.0f);
    // Eases towards the target, 16% of the gap at dt = 0.02; the cap prevents overshoot.
    f.swing += (target - f.swing) * std::min(1.0f, dt * 8);
  }
  f.seen = true;
  f.lastPosition = pos;
  f.lastTime = out.time;
  Quaternion yaw = Quaternion::Euler(0, tr.rotation().eulerAngles().y, 0);
  Mat4 body = Mat4::trs(pos, yaw, Vector3::one());
  modelItem(out, f.files[0], body);
  float a = std::sin(f.phase) * 35.0f * f.swing;
  for (int side = 0; side < 2; ++side) {
    float s = side ? 1.0f : -1.0f;
    // Arm and leg on one side get opposite angles, as in a natural walk.
    Mat4 arm = body * Mat4::trs({0.29f * s, 1.47f, 0}, Quaternion::AngleAxis(a * s, {1, 0, 0}), Vector3::one());
    Mat4 leg = body * Mat4::trs({0.11f * s, 0.86f, 0}, Quaternion::AngleAxis(-a * s, {1, 0, 0}), Vector3::one());
    modelItem(out, f.files[1], arm);
    modelItem(out, f.files[2], leg);
  }
}

void addScatter(DrawList& out, Scatter& s, const Mat4& world) {
  if (s.model.empty() || s.count <= 0) return;
  if (s.placedFor != s.count) {
    s.placed.clear();
    Lcg r{static_cast<uint32_t>(s.seed) * 2654435761u + 17u};
    for (int i = 0; s.spacing > 0 && i < s.count; ++i) {
      Scatter::Place p{0, (i - (s.count - 1) * 0.5f) * s.spacing, 0, 1};
      groundFor(s, world, p);
      s.placed.push_back(p);
    }
    for (int tries = 0; s.spacing <= 0 && static_cast<int>(s.placed.size()) < s.count && tries < s.count * 20; ++tries) {
      float x = (r.next() - 0.5f) * s.area.x, z = (r.next() - 0.5f) * s.area.y;
      float turn = r.next() * 360, k = s.minScale + (s.maxScale - s.minScale) * r.next();
      if (std::fabs(x) < s.clear) continue;
      Scatter::Place p{x, z, turn, k};
      if (groundFor(s, world, p)) s.placed.push_back(p);
    }
    s.placedFor = s.count;
  }
  for (const Scatter::Place& p : s.placed)
    modelItem(out, s.model, world * Mat4::trs({p.x, s.height + p.lift, p.z}, Quaternion::Euler(0, p.turn, 0), Vector3::one() * p.scale));
}

// Multiplying on the right turns the object about its own origin and local axis.
Mat4 spun(const Mat4& world, const Spin& s, float time) {
  return world * Mat4::trs({}, Quaternion::AngleAxis(s.degreesPerSecond * time, s.axis), Vector3::one());
}

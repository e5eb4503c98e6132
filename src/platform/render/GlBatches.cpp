/*
 * Turns a frame's draw items into flat per-instance records, then picks, orders and uploads those
 * that one pass needs. build runs once a frame, before the passes; draw calls select for each
 * pass, which refills the same order, upload and run lists, so a pass must be drawn before the
 * next is selected. Instances point at meshes owned by GlMeshes and are good only until the next
 * build.
 */
#include "platform/render/GlBatches.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr float kGroundRadius = 150;  // m: bigger items are ground, roads and terrain
}  // namespace

void GlBatches::init() { glGenBuffers(1, &buffer_); }

void GlBatches::add(const DrawItem& it, const GlMesh& mesh, Color color, Color emissive) {
  // A mesh that uploadMesh rejected has no vertex array and is dropped here.
  if (!mesh.vao) return;
  GlInstance& g = insts_.emplace_back();
  g.mesh = &mesh;
  g.material = it.material;
  // See-through by flag or by alpha: the latter is the product of part and item alpha for models,
  // so 0.995 * 0.99 already counts.
  g.translucent = it.translucent || color.a < 0.99f;
  g.castShadows = it.castShadows && !g.translucent;
  const float* m = it.world.m;
  g.centre = it.world.point(mesh.centre);
  float sx = m[0] * m[0] + m[1] * m[1] + m[2] * m[2], sy = m[4] * m[4] + m[5] * m[5] + m[6] * m[6],
        sz = m[8] * m[8] + m[9] * m[9] + m[10] * m[10];
  // The longest axis scales the sphere, so that it still encloses a mesh scaled unevenly: scales
  // 1, 2 and 3 give squares 1, 4 and 9, and the radius grows by 3.
  g.radius = mesh.radius * std::sqrt(std::max({sx, sy, sz}));
  // Ground, roads and terrain only receive shadows: nothing stands below them.
  g.ground = it.ground ? 2 : g.radius > kGroundRadius ? 1 : 0;
  if (g.ground) g.castShadows = false;
  std::memcpy(g.data, m, 16 * sizeof(float));
  // 16 matrix floats and these 10 make kInstanceFloats; the order must match the offsets in
  // pointInstances. The 1 only fills the emission's fourth float.
  float tail[10] = {color.r, color.g, color.b, color.a, emissive.r, emissive.g, emissive.b, 1, it.uvSize.x, it.uvSize.y};
  std::memcpy(g.data + 16, tail, sizeof tail);
}

void GlBatches::build(const DrawList& list, GlMeshes& meshes, int frame) {
  insts_.clear();
  for (const DrawItem& it : list.items) {
    switch (it.kind) {
      case MeshKind::Primitive: add(it, meshes.primitive(it.primitive), it.color, it.emissive); break;
      case MeshKind::Data:
        if (it.data && *it.data) add(it, meshes.data(*it.data, frame), it.color, it.emissive);
        break;
      case MeshKind::Model:
        for (const GlPart& p : meshes.model(*it.model)) {
          Color c{p.color.r * it.color.r, p.color.g * it.color.g, p.color.b * it.color.b, p.color.a * it.color.a};
          Color e{p.emissive.r + it.emissive.r, p.emissive.g + it.emissive.g, p.emissive.b + it.emissive.b, 1};
          add(it, p.mesh, c, e);
        }
        break;
    }
  }
  // Runs after the loop, when the geometry drawn this frame carries its number and cannot be
  // released under the pointers just stored.
  meshes.endFrame(frame);
}

void GlBatches::select(PassKind kind, const Frustum& frustum, Vector3 eye) {
  order_.clear();
  for (uint32_t i = 0; i < insts_.size(); ++i) {
    const GlInstance& g = insts_[i];
    bool wanted = kind == PassKind::Shadow ? g.castShadows : (kind == PassKind::Translucent) == g.translucent;
    // The squared distance sorts like the distance itself and spares a root.
    if (wanted && frustum.sees(g.centre, g.radius)) order_.emplace_back((g.centre - eye).sqrMagnitude(), i);
  }
  // Opaque runs group by mesh and material; see-through ones go farthest first.
  if (kind == PassKind::Translucent) {
    std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  } else {
    // Ground slabs last, smallest first, and the land after them nearest first, so that
    // what stands on them hides their pixels before they are shaded.
    std::sort(order_.begin(), order_.end(), [&](const auto& a, const auto& b) {
      const GlInstance &x = insts_[a.second], &y = insts_[b.second];
      if (x.ground != y.ground) return x.ground < y.ground;
      if (x.ground == 1 && x.radius != y.radius) return x.radius < y.radius;
      if (x.ground == 2) return a.first < b.first;
      if (x.mesh != y.mesh) return x.mesh < y.mesh;
      if (x.material != y.material) return x.material < y.material;
      return a.first < b.first;
    });
  }
  upload_.clear();
  runs_.clear();
  for (const auto& [d, i] : order_) {
    const GlInstance& g = insts_[i];
    int at = static_cast<int>(upload_.size() / kInstanceFloats);
    upload_.insert(upload_.end(), g.data, g.data + kInstanceFloats);
    // Only neighbours merge, which keeps the sorted order: A A B A becomes three runs starting at
    // 0, 2 and 3.
    if (!runs_.empty() && runs_.back().mesh == g.mesh && runs_.back().material == g.material) ++runs_.back().count;
    else runs_.push_back({g.mesh, g.material, at, 1});
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // The buffer stays bound, since pointInstances ties the attributes to whatever array buffer is
  // bound.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(float)), upload_.data(), GL_STREAM_DRAW);
}

#pragma once
// The frame's draw list on the graphics card's terms: every DrawItem resolved to meshes
// (a model gives one instance per part), then, per pass, the instances a view sees sorted
// into runs of one mesh and material, each drawn in one instanced call. All vectors keep
// their capacity from frame to frame.
#include <cstdint>
#include <vector>

#include "platform/render/GlMeshes.h"
#include "platform/render/GlTextures.h"

struct GlInstance {
  const GlMesh* mesh = nullptr;
  int material = -1;
  bool translucent = false, castShadows = true;
  // Drawn after what stands on them, casting no shadow: 0 not ground, 1 a ground slab or
  // road (anything wider than a house), 2 the land under everything.
  uint8_t ground = 0;
  Vector3 centre;  // world bounding sphere
  float radius = 0;
  float data[kInstanceFloats];
};

enum class PassKind { Shadow, Opaque, Translucent };

class GlBatches {
 public:
  void init();
  // Resolves this frame's items (uploading new meshes and models on first sight).
  void build(const DrawList& list, GlMeshes& meshes, int frame);
  // Draws the instances of a kind that `frustum` sees; the program is bound, `setMaterial`
  // is called before each run with its material index. Returns the draw calls made.
  template <class F>
  int draw(PassKind kind, const Frustum& frustum, Vector3 eye, F&& setMaterial) {
    select(kind, frustum, eye);
    int calls = 0;
    for (size_t i = 0; i < runs_.size(); ++i) {
      const Run& r = runs_[i];
      if (kind != PassKind::Shadow) setMaterial(r.material);
      glBindVertexArray(r.mesh->vao);
      pointInstances(static_cast<GLintptr>(r.first) * kInstanceFloats * sizeof(float));
      glDrawElementsInstanced(GL_TRIANGLES, r.mesh->count, GL_UNSIGNED_INT, nullptr, r.count);
      ++calls;
    }
    glBindVertexArray(0);
    return calls;
  }
  size_t instanceCount() const { return insts_.size(); }

 private:
  struct Run {
    const GlMesh* mesh;
    int material;
    int first, count;
  };
  void add(const DrawItem& it, const GlMesh& mesh, Color color, Color emissive);
  void select(PassKind kind, const Frustum& frustum, Vector3 eye);
  std::vector<GlInstance> insts_;
  std::vector<std::pair<float, uint32_t>> order_;  // sort key (distance), instance
  std::vector<float> upload_;
  std::vector<Run> runs_;
  GLuint buffer_ = 0;
};

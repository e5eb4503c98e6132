#pragma once
// The materials meshes name (`MeshRenderer::material`): colour, an optional texture,
// emission and how the texture repeats. Read once from assets/materials.json:
//   {"asphalt": {"color": [1,1,1,1], "texture": "textures/asphalt.png", "uvScale": [1, 0.1],
//                "stretchU": true}, ...}
// uvScale: repeats per metre (u, v); stretchU: the texture spans the item's full width once
// (road markings); water: a moving surface, drawn see-through when its alpha is below 1;
// reflective: sheeting that sends headlight back towards the eye (barriers, chevron boards).
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"

struct MaterialDef {
  std::string name;
  Color color{1, 1, 1, 1};
  Color emissive{0, 0, 0, 1};
  std::string texture;  // relative to assets/, "" for none
  Vector2 uvScale{1, 1};
  bool stretchU = false;
  bool water = false;
  bool reflective = false;
};

class MaterialLibrary {
 public:
  static MaterialLibrary& get();
  // Parses a library; on error nothing changes and the message names the entry and field.
  std::string loadText(const std::string& text, const std::string& where);
  // The index of a named material, loading assets/materials.json on first use; -1 (and
  // one warning per name) for names it does not have.
  int indexOf(const std::string& name);
  const MaterialDef* at(int index) const;
  const std::vector<MaterialDef>& all() const { return defs_; }

 private:
  void ensureLoaded();
  bool loaded_ = false;
  std::vector<MaterialDef> defs_;
  std::map<std::string, int, std::less<>> byName_;
  std::map<std::string, bool, std::less<>> warned_;
};

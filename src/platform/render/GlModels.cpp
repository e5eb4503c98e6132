// glTF models on the graphics card: each part the model reader gives becomes a mesh with
// its material's colours.
#include "platform/render/GlMeshes.h"
#include "platform/render/ModelFile.h"

std::string loadGltf(const std::string& assetsDir, const std::string& file, std::vector<GlPart>& parts) {
  std::vector<ModelPart> read;
  if (std::string err = model_file::read(assetsDir, file, read); !err.empty()) return err;
  std::vector<GlPart> out;
  for (auto& p : read) {
    GlPart part;
    part.mesh = uploadMesh(p.mesh);
    part.color = p.color;
    part.emissive = p.emissive;
    out.push_back(part);
  }
  parts = std::move(out);
  return "";
}

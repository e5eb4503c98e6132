// Fuzz target: the glTF model reader, on any bytes, as a model in the game's assets folder
// (its buffers may name the folder's other files).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/ModelFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ModelPart> parts;
  std::string err = model_file::readBytes(std::string(reinterpret_cast<const char*>(data), size),
                                          TRUCK_SOURCE_DIR "/assets", "models/fuzz.gltf", parts);
  // An accepted model holds only whole triangles over its own vertices.
  for (auto& p : parts) {
    const MeshData& d = p.mesh;
    if (d.normals.size() != d.positions.size() || (!d.uvs.empty() && d.uvs.size() != d.positions.size()) ||
        d.indices.size() % 3 != 0)
      __builtin_trap();
    for (uint32_t i : d.indices)
      if (i >= d.positions.size()) __builtin_trap();
  }
  return 0;
}

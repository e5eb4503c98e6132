#pragma once
// glTF 2.0 model files (.gltf with its buffers, or .glb) read into plain geometry, no
// graphics library involved. Every count, stride, offset and index is checked against its
// buffer before anything is copied, the node walk and the geometry are bounded, and the
// file and its buffers must lie in the assets folder: a bad file is refused whole with
// what is wrong with it.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/render/MeshData.h"

// One piece of a model with its own colour, node transform baked in, in the game's axes.
struct ModelPart {
  MeshData mesh;
  Color color{1, 1, 1, 1};
  Color emissive{0, 0, 0, 1};
};

namespace model_file {

constexpr size_t kMaxFileBytes = size_t{32} << 20;  // the model file, and each buffer it names
constexpr size_t kMaxNodeVisits = 10000;            // node references followed, repeats counted
constexpr size_t kMaxParts = 4096;
constexpr size_t kMaxVertices = size_t{1} << 22;    // over all parts of one model
constexpr size_t kMaxIndices = size_t{1} << 24;

// Reads the model `file` (e.g. "models/truck1.gltf") under assetsDir. "" or what is wrong.
[[nodiscard]] std::string read(const std::string& assetsDir, const std::string& file, std::vector<ModelPart>& parts);
// The same for a file's bytes already in memory; `file` names it (its folder is where its
// buffers are looked up, under assetsDir).
[[nodiscard]] std::string readBytes(const std::string& bytes, const std::string& assetsDir, const std::string& file,
                                    std::vector<ModelPart>& parts);

}  // namespace model_file

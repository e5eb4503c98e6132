#pragma once
// Meshes on the graphics card: the primitives, geometry built in code (kept while it is
// drawn) and the parts of glTF models (loaded once per file). Every mesh has the instance
// attributes of the mesh shader ready, so any batch of it draws in one call.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/GlApi.h"

struct GlMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
  Vector3 centre;       // bounding sphere in mesh space
  float radius = 0;
};

// One drawable piece of a model with its own colour.
struct GlPart {
  GlMesh mesh;
  Color color{1, 1, 1, 1};
  Color emissive{0, 0, 0, 1};
};

// Floats per instance: world matrix, colour, emission, uv size.
constexpr int kInstanceFloats = 26;

// Uploads positions, normals, uvs and indices; an empty mesh when `data` has no triangles.
GlMesh uploadMesh(const MeshData& data);
// Points the instance attributes of the bound VAO at `offset` bytes of the bound instance buffer.
void pointInstances(GLintptr offset);

class GlMeshes {
 public:
  void init();
  const GlMesh& primitive(PrimitiveMesh p) const { return prims_[static_cast<int>(p) % 4]; }
  // Geometry built in code: uploaded at first sight, released once it has not been drawn for a while.
  const GlMesh& data(const std::shared_ptr<const MeshData>& d, int frame);
  // The parts of a model file under assets/; empty (one warning) when it cannot be read.
  const std::vector<GlPart>& model(const std::string& file);
  void endFrame(int frame);

 private:
  GlMesh prims_[4];
  struct DataEntry {
    GlMesh mesh;
    std::shared_ptr<const MeshData> keep;  // holds the address, so it cannot be reused meanwhile
    int lastFrame = 0;
  };
  std::map<const MeshData*, DataEntry> data_;
  std::map<std::string, std::vector<GlPart>, std::less<>> models_;
};

// Reads the glTF 2.0 model `file` under assetsDir (platform/render/ModelFile.h) and uploads
// its parts; "" or the error.
std::string loadGltf(const std::string& assetsDir, const std::string& file, std::vector<GlPart>& parts);
// The primitive shapes as plain geometry: unit box, cylinder and sphere, and a ground grid.
MeshData primitiveData(PrimitiveMesh p);

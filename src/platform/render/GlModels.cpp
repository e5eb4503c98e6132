// glTF 2.0 models through tinygltf: every mesh primitive of the default scene becomes a part
// with its node transform baked in and its material's base colour and emission. glTF is
// right-handed with models facing +z and +x to their left; the game's x points right, so x
// is mirrored and the triangle order turned round to keep the faces facing out.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include "platform/render/GlMeshes.h"
#include "platform/render/RenderMath.h"

namespace {

using tinygltf::Model;

// A full matrix takes precedence over separate translation, rotation and scale. glTF stores it
// column by column, as Mat4 does, so it is copied straight over. Absent parts keep their defaults.
Mat4 nodeMatrix(const tinygltf::Node& n) {
  Mat4 m;
  if (n.matrix.size() == 16) {
    for (int i = 0; i < 16; ++i) m.m[i] = static_cast<float>(n.matrix[i]);
    return m;
  }
  Vector3 t, s = Vector3::one();
  Quaternion q;
  if (n.translation.size() == 3) t = {float(n.translation[0]), float(n.translation[1]), float(n.translation[2])};
  if (n.scale.size() == 3) s = {float(n.scale[0]), float(n.scale[1]), float(n.scale[2])};
  if (n.rotation.size() == 4) q = {float(n.rotation[0]), float(n.rotation[1]), float(n.rotation[2]), float(n.rotation[3])};
  return Mat4::trs(t, q, s);
}

// Reads float vectors of `width` components from an accessor; false when it is not that.
bool readFloats(const Model& m, int accessor, int width, std::vector<float>& out) {
  // A missing attribute arrives as -1 and ends here.
  if (accessor < 0 || accessor >= static_cast<int>(m.accessors.size())) return false;
  const auto& a = m.accessors[accessor];
  // Integer or normalised components are refused rather than converted.
  if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || tinygltf::GetNumComponentsInType(a.type) != width) return false;
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) return false;
  const auto& v = m.bufferViews[a.bufferView];
  const auto& buf = m.buffers[v.buffer].data;
  // A stride of 0 means tightly packed elements: 12 bytes apart for three floats. Interleaved data
  // gives its own stride.
  size_t stride = v.byteStride ? v.byteStride : width * sizeof(float);
  size_t start = v.byteOffset + a.byteOffset;
  // The last element needs its own floats but not a full stride: three positions 32 bytes apart
  // take 2 * 32 + 12 = 76 bytes.
  if (a.count > 0 && start + stride * (a.count - 1) + width * sizeof(float) > buf.size()) return false;
  out.resize(a.count * width);
  for (size_t i = 0; i < a.count; ++i) std::memcpy(&out[i * width], &buf[start + i * stride], width * sizeof(float));
  return true;
}

// Widens indices of 1, 2 or 4 bytes to 32 bits. A primitive without indices fails here, and so
// does one with an index past its vertices.
bool readIndices(const Model& m, int accessor, size_t vertices, std::vector<uint32_t>& out) {
  if (accessor < 0 || accessor >= static_cast<int>(m.accessors.size())) return false;
  const auto& a = m.accessors[accessor];
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size())) return false;
  const auto& v = m.bufferViews[a.bufferView];
  const auto& buf = m.buffers[v.buffer].data;
  int size = tinygltf::GetComponentSizeInBytes(a.componentType);
  if (size != 1 && size != 2 && size != 4) return false;
  size_t start = v.byteOffset + a.byteOffset;
  if (start + a.count * size > buf.size()) return false;
  out.resize(a.count);
  for (size_t i = 0; i < a.count; ++i) {
    uint32_t x = 0;
    // x starts at zero, so on a little-endian machine the copied low bytes alone give the value.
    std::memcpy(&x, &buf[start + i * size], size);
    if (x >= vertices) return false;
    out[i] = x;
  }
  return true;
}

// Adds one part, or returns the reason it cannot. Points, lines, strips and fans are skipped
// without an error, so the rest of the model still loads.
std::string addPrimitive(const Model& m, const tinygltf::Primitive& p, const Mat4& at, std::vector<GlPart>& parts) {
  if (p.mode != TINYGLTF_MODE_TRIANGLES) return "";
  std::vector<float> pos, nor, uv;
  auto attr = [&](const char* name) { auto it = p.attributes.find(name); return it == p.attributes.end() ? -1 : it->second; };
  if (!readFloats(m, attr("POSITION"), 3, pos)) return "a mesh without float positions";
  size_t n = pos.size() / 3;
  if (!readFloats(m, attr("NORMAL"), 3, nor) || nor.size() != pos.size()) return "a mesh without normals";
  // Uvs may be absent, but uvs that are present and not float pairs fail the model.
  if (attr("TEXCOORD_0") >= 0 && !readFloats(m, attr("TEXCOORD_0"), 2, uv)) return "unreadable uvs";
  MeshData d;
  if (!readIndices(m, p.indices, n, d.indices)) return "a mesh without valid indices";
  for (size_t i = 0; i < n; ++i) {
    Vector3 q = at.point({pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]});
    // Subtracting the moved origin takes the translation out of the moved normal: with a shift of
    // (5, 0, 0), the normal (0, 1, 0) becomes (5, 1, 0) and then (0, 1, 0) again.
    Vector3 o = at.point(Vector3::zero());
    Vector3 nn = (at.point({nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]}) - o).normalized();
    // The mirroring comes after the node transform, so the node matrices combine in glTF's own
    // space.
    d.positions.push_back({-q.x, q.y, q.z});
    d.normals.push_back({-nn.x, nn.y, nn.z});
    if (!uv.empty()) d.uvs.push_back({uv[i * 2], uv[i * 2 + 1]});
  }
  for (size_t i = 0; i + 2 < d.indices.size(); i += 3) std::swap(d.indices[i + 1], d.indices[i + 2]);
  GlPart part;
  part.mesh = uploadMesh(d);
  if (p.material >= 0 && p.material < static_cast<int>(m.materials.size())) {
    const auto& mat = m.materials[p.material];
    const auto& c = mat.pbrMetallicRoughness.baseColorFactor;
    // glTF colours are linear; the renderer takes colours as seen on screen.
    auto screen = [](double v) { return static_cast<float>(std::pow(std::max(v, 0.0), 1 / 2.2)); };
    // Alpha is a coverage, not a light value, and stays as it is; a linear 0.5 in a colour channel
    // becomes about 0.73.
    if (c.size() == 4) part.color = {screen(c[0]), screen(c[1]), screen(c[2]), static_cast<float>(c[3])};
    const auto& e = mat.emissiveFactor;
    if (e.size() == 3) part.emissive = {screen(e[0]), screen(e[1]), screen(e[2]), 1};
  }
  parts.push_back(part);
  return "";
}

// Walks the node tree depth first and stops at the first error. The depth limit ends the walk if
// nodes refer back to each other; roots start at 0, so 33 levels are allowed.
std::string addNode(const Model& m, int index, const Mat4& parent, std::vector<GlPart>& parts, int depth) {
  if (index < 0 || index >= static_cast<int>(m.nodes.size()) || depth > 32) return "a bad node reference";
  const auto& node = m.nodes[index];
  // The node's own transform applies first, then those of its ancestors.
  Mat4 at = parent * nodeMatrix(node);
  // A node without a mesh still passes its transform on to its children.
  if (node.mesh >= 0 && node.mesh < static_cast<int>(m.meshes.size()))
    for (const auto& p : m.meshes[node.mesh].primitives)
      if (std::string err = addPrimitive(m, p, at, parts); !err.empty()) return err;
  for (int child : node.children)
    if (std::string err = addNode(m, child, at, parts, depth + 1); !err.empty()) return err;
  return "";
}

}  // namespace

// Loads the whole model or nothing: parts is replaced at the very end, so an error leaves the
// caller's list as it was.
std::string loadGltf(const std::string& path, std::vector<GlPart>& parts) {
  Model m;
  tinygltf::TinyGLTF loader;
  std::string err, warn;
  // The ending decides the format and is compared exactly, so an upper-case ending is read as
  // text.
  bool binary = path.size() > 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
  bool ok = binary ? loader.LoadBinaryFromFile(&m, &err, &warn, path) : loader.LoadASCIIFromFile(&m, &err, &warn, path);
  if (!ok) return err.empty() ? "cannot read the file" : err;
  // A negative default means the model names none, and the first scene is taken.
  int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
  if (scene >= static_cast<int>(m.scenes.size())) return "no scene in the file";
  std::vector<GlPart> out;
  for (int n : m.scenes[scene].nodes)
    if (std::string e = addNode(m, n, Mat4{}, out, 0); !e.empty()) return e;
  parts = std::move(out);
  return "";
}

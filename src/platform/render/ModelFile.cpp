// glTF 2.0 through tinygltf: every mesh primitive of the default scene becomes a part with
// its node transform baked in and its material's base colour and emission. glTF is
// right-handed with models facing +z and +x to their left; the game's x points right, so x
// is mirrored and the triangle order turned round to keep the faces facing out.
//
// tinygltf parses the file; what it hands back is not trusted: each accessor is checked
// against its buffer view and buffer with arithmetic that cannot wrap before a byte is read.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include "platform/render/ModelFile.h"

#include <filesystem>

#include "platform/core/Files.h"
#include "platform/render/RenderMath.h"

namespace model_file {

namespace {

using tinygltf::Model;

// Buffers named by a .gltf are read through these: only regular files inside the assets
// folder, by a path without "..", never more than kMaxFileBytes.
struct BufferFiles {
  std::string root;        // the assets folder
  std::string modelDir;    // the model's folder, relative to root ("models")
  std::string refusal;     // the first buffer refused, and why
};

// The path tinygltf asks for is modelDir's full path joined with the (decoded) URI.
std::string bufferRefusal(const std::string& path, BufferFiles& b, std::string& full) {
  std::string base = b.root + "/" + b.modelDir + "/";
  if (path.compare(0, base.size(), base) != 0) return "outside the assets folder";
  std::string uri = path.substr(base.size());
  if (uri.empty() || uri[0] == '/') return "buffer '" + uri + "' is an absolute path";
  // No ".." in it, so nothing above the model's own folder; links are followed to see that.
  if (std::string why = files::confined(b.root + "/" + b.modelDir, uri, full); !why.empty()) return "buffer " + why;
  return "";
}

bool bufferExists(const std::string& path, void* user) {
  auto& b = *static_cast<BufferFiles*>(user);
  std::string full;
  std::string why = bufferRefusal(path, b, full);
  if (!why.empty()) {
    // tinygltf also tries the current directory: a path there is not the one to report.
    if (b.refusal.empty() && why != "outside the assets folder") b.refusal = why;
    return false;
  }
  std::error_code ec;
  return std::filesystem::exists(full, ec);
}

std::string sameName(const std::string& path, void*) { return path; }  // no ~ or $VARIABLE expansion

bool readBuffer(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user) {
  auto& b = *static_cast<BufferFiles*>(user);
  std::string full, bytes;
  std::string why = bufferRefusal(path, b, full);
  if (why.empty() && !(why = files::readRegular(full, kMaxFileBytes, bytes)).empty()) why = "buffer file " + why;
  if (!why.empty()) {
    if (b.refusal.empty()) b.refusal = why;
    if (err) *err += why;
    return false;
  }
  out->assign(bytes.begin(), bytes.end());
  return true;
}

bool noWrites(std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
  if (err) *err += "models are never written";
  return false;
}

// Images are not drawn from models; they are left unread.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  return true;
}

// The bytes of one accessor, each element's start checked to lie in its buffer.
struct Elements {
  const unsigned char* first = nullptr;
  size_t count = 0, stride = 0;
  const unsigned char* at(size_t i) const { return first + i * stride; }
};

std::string elements(const Model& m, int index, size_t elementBytes, Elements& out) {
  if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) return "names no accessor";
  const auto& a = m.accessors[index];
  if (a.sparse.isSparse) return "is a sparse accessor (not supported)";
  if (a.count == 0) return "has no elements";
  if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size())
    return "names buffer view " + std::to_string(a.bufferView) + " of " + std::to_string(m.bufferViews.size());
  const auto& v = m.bufferViews[a.bufferView];
  if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size())
    return "has a buffer view naming buffer " + std::to_string(v.buffer) + " of " + std::to_string(m.buffers.size());
  const auto& buf = m.buffers[v.buffer].data;
  if (v.byteOffset > buf.size() || v.byteLength > buf.size() - v.byteOffset)
    return "has a buffer view past the end of its " + std::to_string(buf.size()) + "-byte buffer";
  size_t stride = v.byteStride ? v.byteStride : elementBytes;
  if (stride < elementBytes || stride > 252) return "has a byte stride of " + std::to_string(stride);
  // The last element ends at byteOffset + stride * (count - 1) + elementBytes within the view;
  // compared by division so that no product can wrap.
  if (a.byteOffset > v.byteLength || v.byteLength - a.byteOffset < elementBytes ||
      (a.count - 1) > (v.byteLength - a.byteOffset - elementBytes) / stride)
    return "holds " + std::to_string(a.count) + " elements, more than its buffer view's " +
           std::to_string(v.byteLength) + " bytes";
  out = {buf.data() + v.byteOffset + a.byteOffset, a.count, stride};
  return "";
}

// Float vectors of `width` components, all finite.
std::string readFloats(const Model& m, int index, int width, std::vector<float>& out) {
  if (index >= 0 && static_cast<size_t>(index) < m.accessors.size()) {
    const auto& a = m.accessors[index];
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || tinygltf::GetNumComponentsInType(a.type) != width)
      return "is not of " + std::to_string(width) + "-component floats";
  }
  Elements e;
  size_t bytes = width * sizeof(float);
  if (std::string why = elements(m, index, bytes, e); !why.empty()) return why;
  if (e.count > kMaxVertices) return "holds more than " + std::to_string(kMaxVertices) + " elements";
  out.resize(e.count * width);
  for (size_t i = 0; i < e.count; ++i) std::memcpy(&out[i * width], e.at(i), bytes);
  for (float f : out)
    if (!std::isfinite(f)) return "holds a number that is not finite";
  return "";
}

std::string readIndices(const Model& m, int index, size_t vertices, std::vector<uint32_t>& out) {
  if (index < 0 || static_cast<size_t>(index) >= m.accessors.size()) return "names no accessor";
  const auto& a = m.accessors[index];
  size_t size = 0;
  switch (a.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: size = 1; break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: size = 2; break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: size = 4; break;
    default: return "is not of unsigned integers";
  }
  if (a.type != TINYGLTF_TYPE_SCALAR) return "is not of single numbers";
  Elements e;
  if (std::string why = elements(m, index, size, e); !why.empty()) return why;
  if (e.count > kMaxIndices) return "holds more than " + std::to_string(kMaxIndices) + " indices";
  if (e.count % 3 != 0) return "holds " + std::to_string(e.count) + " indices, not whole triangles";
  out.resize(e.count);
  for (size_t i = 0; i < e.count; ++i) {
    uint32_t x = 0;
    std::memcpy(&x, e.at(i), size);  // little-endian, as glTF is
    if (x >= vertices) return "holds index " + std::to_string(x) + " of " + std::to_string(vertices) + " vertices";
    out[i] = x;
  }
  return "";
}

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

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class Reader {
 public:
  explicit Reader(const Model& m) : m_(m) {}

  std::string node(int index, const Mat4& parent, int depth) {
    if (index < 0 || static_cast<size_t>(index) >= m_.nodes.size()) return "a reference to node " + std::to_string(index) + " of " + std::to_string(m_.nodes.size());
    if (depth > 32) return "nodes nested deeper than 32 levels";
    if (++visits_ > kMaxNodeVisits) return "more than " + std::to_string(kMaxNodeVisits) + " node references";
    const auto& n = m_.nodes[index];
    Mat4 at = parent * nodeMatrix(n);
    if (n.mesh >= 0 && static_cast<size_t>(n.mesh) < m_.meshes.size()) {
      const auto& prims = m_.meshes[n.mesh].primitives;
      for (size_t i = 0; i < prims.size(); ++i)
        if (std::string why = primitive(prims[i], at); !why.empty())
          return "mesh " + std::to_string(n.mesh) + " primitive " + std::to_string(i) + ": " + why;
    }
    for (int child : n.children)
      if (std::string why = node(child, at, depth + 1); !why.empty()) return why;
    return "";
  }

  std::vector<ModelPart> parts;

 private:
  std::string primitive(const tinygltf::Primitive& p, const Mat4& at) {
    if (p.mode != TINYGLTF_MODE_TRIANGLES) return "";
    if (parts.size() >= kMaxParts) return "more than " + std::to_string(kMaxParts) + " parts";
    auto attr = [&](const char* name) { auto it = p.attributes.find(name); return it == p.attributes.end() ? -1 : it->second; };
    std::vector<float> pos, nor, uv;
    if (attr("POSITION") < 0) return "no POSITION";
    if (attr("NORMAL") < 0) return "no NORMAL";
    if (std::string why = readFloats(m_, attr("POSITION"), 3, pos); !why.empty()) return "POSITION " + why;
    size_t n = pos.size() / 3;
    if ((vertices_ += n) > kMaxVertices) return "more than " + std::to_string(kMaxVertices) + " vertices in the model";
    if (std::string why = readFloats(m_, attr("NORMAL"), 3, nor); !why.empty()) return "NORMAL " + why;
    if (nor.size() != pos.size())
      return "NORMAL holds " + std::to_string(nor.size() / 3) + " elements for " + std::to_string(n) + " positions";
    if (attr("TEXCOORD_0") >= 0) {
      if (std::string why = readFloats(m_, attr("TEXCOORD_0"), 2, uv); !why.empty()) return "TEXCOORD_0 " + why;
      if (uv.size() / 2 != n)
        return "TEXCOORD_0 holds " + std::to_string(uv.size() / 2) + " elements for " + std::to_string(n) + " positions";
    }
    ModelPart part;
    MeshData& d = part.mesh;
    if (std::string why = readIndices(m_, p.indices, n, d.indices); !why.empty()) return "indices " + why;
    if ((indices_ += d.indices.size()) > kMaxIndices) return "more than " + std::to_string(kMaxIndices) + " indices in the model";
    d.positions.reserve(n);
    d.normals.reserve(n);
    Vector3 o = at.point(Vector3::zero());
    for (size_t i = 0; i < n; ++i) {
      Vector3 q = at.point({pos[i * 3], pos[i * 3 + 1], pos[i * 3 + 2]});
      Vector3 nn = (at.point({nor[i * 3], nor[i * 3 + 1], nor[i * 3 + 2]}) - o).normalized();
      if (!finite(q)) return "a node transform that moves a vertex out of range";
      d.positions.push_back({-q.x, q.y, q.z});
      d.normals.push_back({-nn.x, nn.y, nn.z});
      if (!uv.empty()) d.uvs.push_back({uv[i * 2], uv[i * 2 + 1]});
    }
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) std::swap(d.indices[i + 1], d.indices[i + 2]);
    if (p.material >= 0 && static_cast<size_t>(p.material) < m_.materials.size()) {
      const auto& mat = m_.materials[p.material];
      const auto& c = mat.pbrMetallicRoughness.baseColorFactor;
      // glTF colours are linear; the renderer takes colours as seen on screen.
      auto screen = [](double v) { return static_cast<float>(std::pow(std::max(v, 0.0), 1 / 2.2)); };
      if (c.size() == 4) part.color = {screen(c[0]), screen(c[1]), screen(c[2]), static_cast<float>(c[3])};
      const auto& e = mat.emissiveFactor;
      if (e.size() == 3) part.emissive = {screen(e[0]), screen(e[1]), screen(e[2]), 1};
    }
    parts.push_back(std::move(part));
    return "";
  }

  const Model& m_;
  size_t visits_ = 0, vertices_ = 0, indices_ = 0;
};

}  // namespace

std::string readBytes(const std::string& bytes, const std::string& assetsDir, const std::string& file,
                      std::vector<ModelPart>& parts) {
  if (bytes.size() > kMaxFileBytes) return "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
  BufferFiles fs{assetsDir, std::filesystem::path(file).parent_path().string(), ""};
  if (fs.modelDir.empty()) fs.modelDir = ".";
  tinygltf::TinyGLTF loader;
  loader.SetFsCallbacks({bufferExists, sameName, readBuffer, noWrites, &fs});
  loader.SetImageLoader(skipImage, nullptr);
  Model m;
  std::string err, warn;
  std::string base = assetsDir + "/" + fs.modelDir;
  auto data = reinterpret_cast<const unsigned char*>(bytes.data());
  auto size = static_cast<unsigned>(bytes.size());
  bool binary = bytes.compare(0, 4, "glTF") == 0;
  bool ok = false;
  try {
    ok = binary ? loader.LoadBinaryFromMemory(&m, &err, &warn, data, size, base)
                : loader.LoadASCIIFromString(&m, &err, &warn, bytes.data(), size, base);
  } catch (const std::exception& e) {  // the parser's own allocation, for one
    err = e.what();
  }
  if (!fs.refusal.empty()) return fs.refusal;
  if (!ok) {
    while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
    return err.empty() ? "not a glTF 2.0 file" : err;
  }
  int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
  if (static_cast<size_t>(scene) >= m.scenes.size()) return "no scene in the file";
  Reader reader(m);
  for (int n : m.scenes[scene].nodes)
    if (std::string why = reader.node(n, Mat4{}, 0); !why.empty()) return why;
  parts = std::move(reader.parts);
  return "";
}

std::string read(const std::string& assetsDir, const std::string& file, std::vector<ModelPart>& parts) {
  std::string full, bytes;
  if (std::string why = files::confined(assetsDir, file, full); !why.empty()) return why;
  if (std::string why = files::readRegular(full, kMaxFileBytes, bytes); !why.empty()) return "the file " + why;
  return readBytes(bytes, assetsDir, file, parts);
}

}  // namespace model_file

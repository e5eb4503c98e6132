/*
 * Builds primitive shapes, uploads geometry into vertex arrays and caches the results for the
 * batches. All geometry goes through uploadMesh, which checks it and lays out the vertex
 * attributes; pointInstances later aims the per-instance ones at a run. Geometry built in code is
 * cached by address and dropped after a spell unused, while models stay cached by file name. The
 * references handed out survive later insertions, because std::map does not move its entries.
 */
#include "platform/render/GlMeshes.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/serialize/SceneLoader.h"

namespace {

struct Builder {
  MeshData d;
  uint32_t vertex(Vector3 p, Vector3 n, Vector2 uv) {
    d.positions.push_back(p);
    d.normals.push_back(n);
    d.uvs.push_back(uv);
    return static_cast<uint32_t>(d.positions.size() - 1);
  }
  // Corners go round the outline in order; the quad is split along a-c, and both triangles keep
  // its winding.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t e) { d.indices.insert(d.indices.end(), {a, b, c, a, c, e}); }
};

// Faces wind counter-clockwise seen from outside; the top face's uv is (x, z) + 0.5 so that
// a material repeats in metres over a slab.
MeshData box() {
  Builder b;
  const Vector3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (auto f : n) {
    // Any axis at right angles to the normal will do; the y axis fails for the top and bottom, so
    // they take x.
    Vector3 u = std::fabs(f.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    Vector3 w = Vector3::Cross(f, u);  // u x w = f
    Vector3 c = f * 0.5f;
    // On a side face x or z is constant, so their sum still spans one unit: on the +x face it runs
    // from 0.5 to 1.5.
    auto uvOf = [&](Vector3 p) { return f.y != 0 ? Vector2{p.x + 0.5f, p.z + 0.5f} : Vector2{p.x + p.z + 0.5f, p.y + 0.5f}; };
    Vector3 p[4] = {c - u * 0.5f - w * 0.5f, c + u * 0.5f - w * 0.5f, c + u * 0.5f + w * 0.5f, c - u * 0.5f + w * 0.5f};
    // Each face has four vertices of its own, so that normals stay flat and edges sharp.
    uint32_t i[4];
    for (int k = 0; k < 4; ++k) i[k] = b.vertex(p[k], f, uvOf(p[k]));
    b.quad(i[0], i[1], i[2], i[3]);
  }
  return b.d;
}

MeshData cylinder(int seg = 40) {  // round enough for a 10 m turntable seen close up
  Builder b;
  for (int i = 0; i < seg; ++i) {
    float a0 = 2 * Mathf::PI * i / seg, a1 = 2 * Mathf::PI * (i + 1) / seg;
    // The negative sine makes growing angles run counter-clockwise seen from above, which the
    // winding below relies on.
    Vector3 n0{std::cos(a0), 0, -std::sin(a0)}, n1{std::cos(a1), 0, -std::sin(a1)};
    Vector3 p0 = n0 * 0.5f, p1 = n1 * 0.5f;
    float u0 = static_cast<float>(i) / seg, u1 = static_cast<float>(i + 1) / seg;
    // The vertex calls may be evaluated in any order; each returns its own index, so only the
    // numbering can differ.
    b.quad(b.vertex(p0 + Vector3{0, -0.5f, 0}, n0, {u0, 0}), b.vertex(p1 + Vector3{0, -0.5f, 0}, n1, {u1, 0}),
           b.vertex(p1 + Vector3{0, 0.5f, 0}, n1, {u1, 1}), b.vertex(p0 + Vector3{0, 0.5f, 0}, n0, {u0, 1}));
    for (float y : {-0.5f, 0.5f}) {
      Vector3 up{0, y * 2, 0};
      uint32_t c = b.vertex({0, y, 0}, up, {0.5f, 0.5f});
      uint32_t e0 = b.vertex(p0 + Vector3{0, y, 0}, up, {p0.x + 0.5f, p0.z + 0.5f});
      uint32_t e1 = b.vertex(p1 + Vector3{0, y, 0}, up, {p1.x + 0.5f, p1.z + 0.5f});
      // The bottom cap is seen from below, so its triangles turn the other way.
      if (y > 0) b.d.indices.insert(b.d.indices.end(), {c, e0, e1});
      else b.d.indices.insert(b.d.indices.end(), {c, e1, e0});
    }
  }
  return b.d;
}

// Each ring has seg + 1 vertices: the first and last share a place but have u 0 and 1, so the
// texture closes without a smeared strip.
MeshData sphere(int rings = 10, int seg = 16) {
  Builder b;
  for (int r = 0; r <= rings; ++r)
    for (int s = 0; s <= seg; ++s) {
      float th = Mathf::PI * r / rings, ph = 2 * Mathf::PI * s / seg;
      Vector3 n{std::sin(th) * std::cos(ph), std::cos(th), -std::sin(th) * std::sin(ph)};
      b.vertex(n * 0.5f, n, {static_cast<float>(s) / seg, 1 - static_cast<float>(r) / rings});
    }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < seg; ++s) {
      // c lies one ring below a: with 16 segments, ring 1 and step 2 give a = 19 and c = 36. At
      // the poles one triangle of each quad has no area.
      uint32_t a = r * (seg + 1) + s, c = a + seg + 1;
      b.quad(a, c, c + 1, a + 1);
    }
  return b.d;
}

// A grid, so that per-vertex values stay smooth over the very large ground planes.
MeshData plane(int cells = 24) {
  Builder b;
  for (int z = 0; z <= cells; ++z)
    for (int x = 0; x <= cells; ++x) {
      float fx = static_cast<float>(x) / cells, fz = static_cast<float>(z) / cells;
      b.vertex({fx - 0.5f, 0, fz - 0.5f}, {0, 1, 0}, {fx, fz});
    }
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      uint32_t a = z * (cells + 1) + x;
      // Going along +z first and then +x winds the cell counter-clockwise seen from above.
      b.quad(a, a + cells + 1, a + cells + 2, a + 1);
    }
  return b.d;
}

}  // namespace

MeshData primitiveData(PrimitiveMesh p) {
  switch (p) {
    case PrimitiveMesh::Cylinder: return cylinder();
    case PrimitiveMesh::Sphere: return sphere();
    case PrimitiveMesh::Plane: return plane();
    default: return box();
  }
}

// Geometry that fails a check yields a mesh whose vao is 0, with nothing created on the card;
// callers test for that.
GlMesh uploadMesh(const MeshData& d) {
  GlMesh m;
  size_t n = d.positions.size();
  if (n == 0 || d.indices.empty() || d.indices.size() % 3 != 0 || d.normals.size() != n ||
      (!d.uvs.empty() && d.uvs.size() != n))
    return m;
  for (uint32_t i : d.indices)
    if (i >= n) return m;  // the card would read past the vertices
  std::vector<float> v;
  v.reserve(n * 8);
  Vector3 lo = d.positions[0], hi = d.positions[0];
  for (size_t i = 0; i < n; ++i) {
    Vector3 p = d.positions[i], q = d.normals[i];
    Vector2 uv = d.uvs.empty() ? Vector2{0, 0} : d.uvs[i];
    v.insert(v.end(), {p.x, p.y, p.z, q.x, q.y, q.z, uv.x, uv.y});
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  // The sphere goes round the bounding box, so it is roomy rather than tight: a unit box gets
  // radius 0.866, and so does the unit sphere.
  m.centre = (lo + hi) * 0.5f;
  m.radius = ((hi - lo) * 0.5f).magnitude();
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ebo);
  // The vertex array records this binding, so it must be bound already and the index buffer must
  // not be unbound before it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(uint32_t)),
               d.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = 8 * sizeof(float);
  for (GLuint a = 0; a < 3; ++a) {
    // Position, normal and uv start at bytes 0, 12 and 24 of the 32-byte vertex.
    glVertexAttribPointer(a, a == 2 ? 2 : 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(a * 3 * sizeof(float)));
    glEnableVertexAttribArray(a);
  }
  // Divisor 1 advances these once per instance. They have no buffer yet: pointInstances must set
  // them before a draw.
  for (GLuint a = 3; a <= 9; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  m.count = static_cast<GLsizei>(d.indices.size());
  return m;
}

// OpenGL 3.3 and WebGL 2 have no base instance for draws, so a run starts by moving the pointers:
// at 104 bytes each, instance 3 begins at byte 312.
void pointInstances(GLintptr offset) {
  const GLsizei stride = kInstanceFloats * sizeof(float);
  auto at = [&](int floats) { return reinterpret_cast<void*>(offset + floats * sizeof(float)); };
  // A matrix attribute takes four locations, one per column: 3 to 6.
  for (GLuint c = 0; c < 4; ++c) glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride, at(c * 4));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, at(16));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, at(20));
  glVertexAttribPointer(9, 2, GL_FLOAT, GL_FALSE, stride, at(24));
}

void GlMeshes::init() {
  for (int i = 0; i < 4; ++i) prims_[i] = uploadMesh(primitiveData(static_cast<PrimitiveMesh>(i)));
}

// A known address is not uploaded again, so changed geometry needs a new MeshData. Rejected
// geometry is cached too, which keeps the warning from coming every frame.
const GlMesh& GlMeshes::data(const std::shared_ptr<const MeshData>& d, int frame) {
  auto it = data_.find(d.get());
  if (it == data_.end()) {
    it = data_.emplace(d.get(), DataEntry{uploadMesh(*d), d, frame}).first;
    if (!it->second.mesh.vao && !d->positions.empty())
      Debug::LogWarning("Render: geometry built in code with " + std::to_string(d->positions.size()) +
                        " positions has normals, uvs or indices that do not fit them; not drawn");
  }
  it->second.lastFrame = frame;
  return it->second.mesh;
}

void GlMeshes::endFrame(int frame) {
  for (auto it = data_.begin(); it != data_.end();) {
    // Geometry last drawn in frame 100 stays through frame 219 and goes in frame 220.
    if (frame - it->second.lastFrame < 120) {
      ++it;
      continue;
    }
    GlMesh& m = it->second.mesh;
    // Rejected entries hold names of 0, which OpenGL ignores in deletes.
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    it = data_.erase(it);
  }
}

const std::vector<GlPart>& GlMeshes::model(const std::string& file) {
  if (auto it = models_.find(file); it != models_.end()) return it->second;
  std::vector<GlPart> parts;
  if (std::string err = loadGltf(SceneLoader::baseDir() + "/assets", file, parts); !err.empty())
    Debug::LogWarning("Render: model " + file + ": " + err);
  // A failed load is stored as an empty list, so the file is not tried again.
  return models_.emplace(file, std::move(parts)).first->second;
}

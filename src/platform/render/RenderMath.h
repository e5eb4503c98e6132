/*
 * Builds the matrices that carry points from model space through world and eye space to clip
 * space, and tests spheres against the volume that results. Matrices multiply column vectors, so
 * the right-hand one of a product acts first, as in perspective * view * trs. Frustum takes a
 * projection * view product and then works on world positions.
 */
#pragma once
// Column-major 4x4 matrices for the renderer.
#include "platform/core/Math.h"

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int rr = 0; rr < 4; ++rr) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
        r.at(rr, c) = s;
      }
    return r;
  }
  // Leaves out row 3, so there is no divide by w: enough for trs and view, not for perspective.
  Vector3 point(Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  }
  // Translation * rotation * scale.
  static Mat4 trs(Vector3 t, Quaternion q, Vector3 s) {
    Mat4 r;
    Vector3 ax = q * Vector3{1, 0, 0}, ay = q * Vector3{0, 1, 0}, az = q * Vector3{0, 0, 1};
    r.at(0, 0) = ax.x * s.x; r.at(1, 0) = ax.y * s.x; r.at(2, 0) = ax.z * s.x;
    r.at(0, 1) = ay.x * s.y; r.at(1, 1) = ay.y * s.y; r.at(2, 1) = ay.z * s.y;
    r.at(0, 2) = az.x * s.z; r.at(1, 2) = az.y * s.z; r.at(2, 2) = az.z * s.z;
    r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
    return r;
  }
  static Mat4 perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
    Mat4 r;
    float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // Row 3 makes w equal to -z, so after the divide eye z = -nearZ gives -1 and -farZ gives 1.
    // The two must differ.
    r.at(2, 2) = (farZ + nearZ) / (nearZ - farZ);
    r.at(2, 3) = 2 * farZ * nearZ / (nearZ - farZ);
    r.at(3, 2) = -1;
    r.at(3, 3) = 0;
    return r;
  }
  // World to eye space for a camera at p with rotation q looking along its +z.
  static Mat4 view(Vector3 p, Quaternion q) {
    Mat4 r;
    Vector3 ax = q * Vector3{1, 0, 0}, ay = q * Vector3{0, 1, 0}, az = q * Vector3{0, 0, 1};
    Vector3 rows[3] = {ax, ay, az * -1.0f};  // eye space looks down -z
    for (int i = 0; i < 3; ++i) {
      r.at(i, 0) = rows[i].x;
      r.at(i, 1) = rows[i].y;
      r.at(i, 2) = rows[i].z;
      // The dot product moves p to the origin: with p = (0, 0, 5) and no rotation, z = 8 becomes
      // eye z = -3.
      r.at(i, 3) = -Vector3::Dot(rows[i], p);
    }
    return r;
  }
  static Mat4 ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 o;
    o.at(0, 0) = 2 / (r - l);
    o.at(1, 1) = 2 / (t - b);
    o.at(2, 2) = -2 / (f - n);
    o.at(0, 3) = -(r + l) / (r - l);
    o.at(1, 3) = -(t + b) / (t - b);
    o.at(2, 3) = -(f + n) / (f - n);
    return o;
  }
};

// The six planes of a view-projection's clip volume, for sphere tests (culling).
struct Frustum {
  float planes[6][4];
  explicit Frustum(const Mat4& vp) {
    for (int i = 0; i < 6; ++i) {
      int row = i / 2;
      float sign = i % 2 ? -1.0f : 1.0f;
      float len = 0;
      // Inside means -w <= x, y, z <= w. For i = 0 this gives w + x >= 0, for i = 1 w - x >= 0.
      for (int c = 0; c < 4; ++c) planes[i][c] = vp.at(3, c) + sign * vp.at(row, c);
      len = std::sqrt(planes[i][0] * planes[i][0] + planes[i][1] * planes[i][1] + planes[i][2] * planes[i][2]);
      // Unit normals turn the plane value into a distance that sees() can compare with the radius.
      if (len > 0)
        for (float& v : planes[i]) v /= len;
    }
  }
  bool sees(Vector3 c, float radius) const {
    for (const auto& p : planes)
      if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
    return true;
  }
};

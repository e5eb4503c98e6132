/*
 * Converts rotations to Euler degrees, builds them from a viewing direction and blends between two
 * of them. The functions share no state, and each handles the inputs where its general formula
 * would divide by zero or lose an angle.
 */
#include "platform/core/Math.h"

namespace {
// Brings an angle into 0 to 360, 360 excluded: -90 gives 270, and anything within 0.0001 of a full
// turn gives 0.
float wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}
}  // namespace

Vector3 Quaternion::eulerAngles() const {
  // Inverse of Euler(): q = Ry * Rx * Rz.
  Quaternion q = normalized();
  float sinx = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the sine just past 1, where asin returns NaN.
  sinx = Mathf::Clamp(sinx, -1.0f, 1.0f);
  float ex, ey, ez;
  // Within about 0.26 degrees of straight up or down, yaw and roll turn about the same axis, so
  // yaw takes the whole turn and roll is 0.
  if (std::fabs(sinx) > 0.99999f) {
    ex = std::copysign(90.0f, sinx);
    ey = std::atan2(2.0f * (q.w * q.y - q.x * q.z), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * Mathf::Rad2Deg;
    ez = 0.0f;
  } else {
    ex = std::asin(sinx) * Mathf::Rad2Deg;
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * Mathf::Rad2Deg;
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * Mathf::Rad2Deg;
  }
  return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return {};
  Vector3 r = Vector3::Cross(up, f).normalized();
  // Up parallel to forward leaves no cross product to normalize.
  if (r.sqrMagnitude() == 0.0f) r = Vector3::right();
  Vector3 u = Vector3::Cross(f, r);
  // Rotation matrix columns r, u, f -> quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch derives its largest component first, keeping the divisor s well above zero. A half
  // turn about y has trace -1 and lands in the m11 branch: s = 4, y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Mathf::Clamp01(t);
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping one takes the shorter way round.
  if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
  // Nearly equal rotations make sin(th) too small to divide by, so they are blended linearly and
  // normalized.
  if (d > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

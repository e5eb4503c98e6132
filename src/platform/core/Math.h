#pragma once
// Small vector, quaternion and colour types for scripts and the engine.
// Conventions: y is up, yaw is about +y, angles in degrees, Euler order z then x then y.
#include <algorithm>
#include <cmath>
#include <limits>

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// When lo exceeds hi, lo wins, as max runs last: Clamp(5, 10, 0) gives 10.
inline float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }
// a + b, held at the int range instead of wrapping (coin balances, counters).
inline int AddClamped(int a, int b) {
  int sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Addition overflows only when both operands have the same sign, so the sign of b alone tells
  // which end was passed.
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float cur, float target, float maxDelta) {
  // Returning target itself ends the approach exactly: from 0 to 10 in steps of 3 the values are
  // 3, 6, 9, 10.
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Rounds to the nearest integer, an exact half going to the even neighbour.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// A 0..1 fraction as a whole percentage for progress displays: the nearest whole number, a
// half (to four decimals, so float noise such as 37.49999 counts as 37.5) to the even one.
inline int RoundPercent(float fraction) {
  double percent = std::round(static_cast<double>(fraction) * 100.0 * 1e4) / 1e4;
  // Under the default rounding mode halves go to even: 0.125 is 12.5 and gives 12, 0.375 is 37.5
  // and gives 38. The range is not clamped, so 1.5 gives 150.
  return static_cast<int>(std::nearbyint(percent));
}
// The tolerance is fixed for values up to 1 and grows with the larger one beyond that: near 1000
// it is about 0.001.
inline bool Approximately(float a, float b) { return std::fabs(a - b) < 1e-6f * std::max(1.0f, std::max(std::fabs(a), std::fabs(b))); }
}  // namespace Mathf

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  Vector2 operator*(float s) const { return {x * s, y * s}; }
  bool operator==(const Vector2&) const = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vector3 operator-() const { return {-x, -y, -z}; }
  Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  bool operator==(const Vector3&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  // A length of 1e-5 or less yields the zero vector, so the result has length 0 or, within
  // rounding, 1.
  Vector3 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : Vector3{}; }
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 cur, Vector3 target, float maxDelta) {
    Vector3 d = target - cur;
    float m = d.magnitude();
    // The zero test matters for a negative maxDelta, which fails the first test even at the target
    // and would lead to 0 / 0.
    if (m <= maxDelta || m == 0.0f) return target;
    return cur + d / m * maxDelta;
  }
};
inline Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {}; }
  bool operator==(const Quaternion&) const = default;

  // The right operand acts first: (p * q) * v equals p * (q * v), up to rounding.
  Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Needs a unit quaternion. A 90 degree yaw, (0, 0.7071, 0, 0.7071), applied to forward makes t
  // (1.4142, 0, 0) and the result (1, 0, 0), which is right().
  Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
  Quaternion inverse() const {
    float n = x * x + y * y + z * z + w * w;
    if (n <= 0) return {};
    return {-x / n, -y / n, -z / n, w / n};
  }
  Quaternion normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n <= 1e-9f) return {};
    return {x / n, y / n, z / n, w / n};
  }
  static Quaternion AngleAxis(float deg, Vector3 axis) {
    axis = axis.normalized();
    // A quaternion stores the half angle, so 360 degrees gives w = -1, the same rotation as the
    // identity.
    float h = deg * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
  }
  // Rotation by z degrees about z, then x about x, then y about y.
  static Quaternion Euler(float ex, float ey, float ez) {
    // The order matters: Euler(90, 90, 0) tips forward to (0, -1, 0), which the yaw then leaves
    // alone; yaw first would end at (1, 0, 0).
    return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
  }
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  // Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static float Angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped; the cap at 1
    // keeps rounding from handing acos a value outside its domain.
    float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
  }
};

// A place and a way of facing in the world (where a truck is set down).
struct Pose {
  Vector3 position;
  Quaternion rotation;
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  bool operator==(const Color&) const = default;
};

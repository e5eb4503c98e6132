#include "platform/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kSideStep = 8;     // m: the box's sides grow and shrink in these steps
constexpr float kDepthReach = 400; // m towards and away from the sun: casters out of view still cast
}  // namespace

ShadowFit fitShadow(const ViewSetup& v, float aspect, Vector3 sunDirection, float reach, int texels) {
  Vector3 sun = sunDirection.normalized();
  Quaternion q = Quaternion::LookRotation(sun, std::fabs(sun.y) > 0.99f ? Vector3::forward() : Vector3::up());
  Mat4 light = Mat4::view(Vector3::zero(), q);
  Vector3 fwd = v.rotation * Vector3::forward(), right = v.rotation * Vector3::right(), up = v.rotation * Vector3::up();
  float ty = std::tan(v.fov * Mathf::Deg2Rad * 0.5f), tx = ty * std::max(aspect, 0.01f);
  float nearZ = std::max(0.05f, v.nearClip), farZ = std::clamp(reach, nearZ + 1, std::max(nearZ + 1, v.farClip));
  Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (float d : {nearZ, farZ})
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        Vector3 p = light.point(v.position + fwd * d + right * (sx * d * tx) + up * (sy * d * ty));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
  ShadowFit f;
  f.halfX = std::ceil((hi.x - lo.x) * 0.5f / kSideStep) * kSideStep;
  f.halfY = std::ceil((hi.y - lo.y) * 0.5f / kSideStep) * kSideStep;
  float texelX = 2 * f.halfX / texels, texelY = 2 * f.halfY / texels;
  float cx = std::floor((lo.x + hi.x) * 0.5f / texelX) * texelX, cy = std::floor((lo.y + hi.y) * 0.5f / texelY) * texelY;
  float cz = (lo.z + hi.z) * 0.5f;
  f.viewProj = Mat4::ortho(cx - f.halfX, cx + f.halfX, cy - f.halfY, cy + f.halfY, -cz - kDepthReach, -cz + kDepthReach) * light;
  // Back from the sun's space to the world: the view matrix is a pure rotation.
  f.centre = q * Vector3{cx, cy, -cz};
  return f;
}

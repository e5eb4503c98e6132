// The shadow map covers what the camera sees out to its reach, whichever way it looks and
// wherever the sun stands, and its box does not creep while the camera moves by less than a
// texel (shadow edges would crawl).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/ShadowFit.h"

namespace {

ViewSetup camera(Vector3 at, float yaw, float pitch) {
  ViewSetup v;
  v.hasCamera = true;
  v.position = at;
  v.rotation = Quaternion::Euler(pitch, yaw, 0);
  v.fov = 60;
  v.nearClip = 0.3f;
  v.farClip = 2000;
  return v;
}

// Where a world point lands in the map, -1..1 each way inside it.
Vector3 inMap(const ShadowFit& f, Vector3 p) { return f.viewProj.point(p); }

TEST(ShadowFitTest, TheMapCoversTheViewOutToItsReach) {
  struct Case {
    const char* what;
    ViewSetup view;
    Vector3 sun;
  };
  const Case cases[] = {
      {"chase view, sun high", camera({10, 5, -40}, 30, 12), {0.3f, -0.8f, 0.5f}},
      {"looking back, low sun", camera({-200, 30, 900}, 200, 5), {-0.9f, -0.25f, 0.2f}},
      {"looking down, sun straight above", camera({0, 60, 0}, 0, 80), {0, -1, 0}},
  };
  const float reach = 70;
  for (const Case& c : cases) {
    ShadowFit f = fitShadow(c.view, 16.0f / 9, c.sun, reach, 1024);
    Vector3 fwd = c.view.rotation * Vector3::forward(), right = c.view.rotation * Vector3::right(),
            up = c.view.rotation * Vector3::up();
    float ty = std::tan(30 * Mathf::Deg2Rad), tx = ty * 16 / 9;
    // Points all over the view's slice, its corners included.
    for (float d : {0.3f, 20.0f, reach})
      for (float sx : {-1.0f, 0.0f, 1.0f})
        for (float sy : {-1.0f, 0.0f, 1.0f}) {
          Vector3 m = inMap(f, c.view.position + fwd * d + right * (sx * d * tx) + up * (sy * d * ty));
          EXPECT_LE(std::fabs(m.x), 1.0001f) << c.what << " at " << d << " m";
          EXPECT_LE(std::fabs(m.y), 1.0001f) << c.what << " at " << d << " m";
          EXPECT_LE(std::fabs(m.z), 1.0f) << c.what << " at " << d << " m";
        }
    // Not a box the size of the world: the sides are within a step of the view's own.
    EXPECT_LT(f.halfX, reach * 2.5f) << c.what;
    EXPECT_LT(f.halfY, reach * 2.5f) << c.what;
  }
}

TEST(ShadowFitTest, TheBoxMovesOnlyInWholeTexels) {
  Vector3 sun{0.3f, -0.8f, 0.5f};
  ShadowFit a = fitShadow(camera({10, 5, -40}, 30, 12), 16.0f / 9, sun, 70, 1024);
  ShadowFit b = fitShadow(camera({10.31f, 5, -39.77f}, 30, 12), 16.0f / 9, sun, 70, 1024);
  ASSERT_FLOAT_EQ(a.halfX, b.halfX);
  ASSERT_FLOAT_EQ(a.halfY, b.halfY);
  // A fixed world point lands on the map at places a whole number of texels apart.
  Vector3 p{3, 0, 12};
  float texelsX = (inMap(b, p).x - inMap(a, p).x) * 0.5f * 1024, texelsY = (inMap(b, p).y - inMap(a, p).y) * 0.5f * 1024;
  EXPECT_NEAR(texelsX, std::round(texelsX), 0.02f);
  EXPECT_NEAR(texelsY, std::round(texelsY), 0.02f);
}

}  // namespace

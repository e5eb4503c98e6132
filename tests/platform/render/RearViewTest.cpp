// Where a rear-view mirror's eye stands: on the vehicle the driving camera follows, behind
// and above it along the vehicle's own axes, looking back and a little down, mirrored; it
// turns and moves with the vehicle.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RearView.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/vehicle/PlayerCamera.h"
#include "support/ProcessFixture.h"

namespace {

void expectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

class RearViewTest : public ProcessFixture {
 protected:
  void load(const std::string& objects) {
    Engine::reset();
    Engine& e = Engine::get();
    e.setBuildScenes({{"mirror", "mirror"}});
    text_ = R"({"objects": [)" + objects + "]}";
    e.setSceneBuilder([this](const std::string&, Scene& into) { return SceneLoader::loadText(text_, "mirror.json", into); });
    ASSERT_EQ(e.loadSceneNow(0), "");
  }
  GameObject* find(const char* name) {
    return Engine::get().findRoot([&](GameObject& r) { return r.name() == name; });
  }
  std::string text_;
};

TEST_F(RearViewTest, TheEyeSitsBehindAndAboveTheVehicleLookingBackAndDown) {
  load(R"({"name": "Truck"})");
  Transform& truck = find("Truck")->transform();
  RearView rv;
  rv.behind = 2;
  rv.above = 3;
  rv.pitch = 10;
  struct Case {
    Vector3 position, euler;  // the vehicle's
    Vector3 eye;              // expected
    Vector3 back;             // the vehicle's backward on the ground
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {0, 3, -2}, {0, 0, -1}},
      {{10, 1, 5}, {0, 90, 0}, {8, 4, 5}, {-1, 0, 0}},     // turned right: behind is -x
      {{0, 0, 0}, {0, 180, 0}, {0, 3, 2}, {0, 0, 1}},      // turned round
      {{0, 0, 0}, {0, -45, 0}, {std::sqrt(2.0f), 3, -std::sqrt(2.0f)}, {0.7071f, 0, -0.7071f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "yaw " << c.euler.y);
    truck.setPosition(c.position);
    truck.setRotation(Quaternion::Euler(c.euler));
    ViewSetup v = rv.eyeFor(truck);
    EXPECT_TRUE(v.hasCamera);
    EXPECT_TRUE(v.mirrored) << "a mirror swaps left and right";
    expectNear(v.position, c.eye, "eye");
    Vector3 look = v.rotation * Vector3::forward();
    float down = 10 * Mathf::Deg2Rad;
    expectNear(look, c.back * std::cos(down) + Vector3{0, -std::sin(down), 0}, "looks back, 10 degrees down");
    expectNear(v.rotation * Vector3::up(), Vector3{c.back.x * std::sin(down), std::cos(down), c.back.z * std::sin(down)},
               "upright");
  }
}

TEST_F(RearViewTest, OnARampTheEyeTiltsWithTheVehicle) {
  load(R"({"name": "Truck"})");
  Transform& truck = find("Truck")->transform();
  truck.setRotation(Quaternion::Euler(-20, 0, 0));  // nose up
  RearView rv;
  rv.behind = 0;
  rv.above = 3;
  rv.pitch = 0;
  ViewSetup v = rv.eyeFor(truck);
  expectNear(v.position, truck.up() * 3.0f, "above along the vehicle's up");
  expectNear(v.rotation * Vector3::forward(), truck.forward() * -1.0f, "straight back along the vehicle");
}

TEST_F(RearViewTest, TheDesignersFieldsAreKeptInSaneBounds) {
  load(R"({"name": "Truck"})");
  RearView rv;
  rv.fieldOfView = 0;
  rv.farClip = -5;
  rv.mirrored = false;
  ViewSetup v = rv.eyeFor(find("Truck")->transform());
  EXPECT_GT(v.fov, 1.0f);
  EXPECT_GT(v.farClip, v.nearClip);
  EXPECT_FALSE(v.mirrored);
}

TEST_F(RearViewTest, ItLooksBackFromWhatTheDrivingCameraFollows) {
  load(R"({"name": "Truck", "position": [5, 0, 0]},
          {"name": "Other", "position": [-5, 0, 0]},
          {"name": "Cam", "components": [{"type": "Camera"}, {"type": "PlayerCamera", "target": "/Truck"}]})");
  ASSERT_EQ(PlayerCamera::rearViewFrom(), &find("Truck")->transform());
  RearView rv;
  rv.behind = 2;
  rv.above = 0;
  rv.pitch = 0;
  // The vehicle drives on and turns: the eye goes with it.
  Transform& truck = find("Truck")->transform();
  truck.setPosition({20, 0, 30});
  truck.setRotation(Quaternion::Euler(0, 90, 0));
  expectNear(rv.eyeFor(*PlayerCamera::rearViewFrom()).position, {18, 0, 30}, "behind the turned truck");
  // No driving camera and no truck to drive: nothing to look back from.
  find("Cam")->SetActive(false);
  EXPECT_EQ(PlayerCamera::rearViewFrom(), nullptr);
}

}  // namespace

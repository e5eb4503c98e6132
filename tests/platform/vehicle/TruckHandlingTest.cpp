// How each of the game's three trucks drives, with the figures of scenes/trucks.json, on
// flat ground in game time: it stays on its wheels whatever the player does with the
// steering, keeps the acceleration and braking a player knows, the dearer trucks are
// quicker, and a truck on its side is set back on its wheels.
#include <cstdio>

#include "../physics/PhysicsFixture.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/TruckFigures.h"
#include "platform/vehicle/VehicleControls.h"

namespace {

constexpr float kStep = 0.02f;

const char* kScene = R"({
  "include": ["scenes/trucks.json"],
  "objects": [{"name": "Ground", "components": [{"type": "PlaneCollider"}]}]})";

struct Figures {
  float zeroToFifty = -1, fiftyToZeroMetres = -1, topSpeed = 0, turningCircle = 0;
};

class TruckHandlingTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    SceneLoader::setBaseDir(TRUCK_SOURCE_DIR);
    Engine& e = Engine::get();
    e.setBuildScenes({{"handling", "handling"}});
    e.setSceneBuilder([](const std::string&, Scene& into) { return SceneLoader::loadText(kScene, "handling.json", into); });
    ASSERT_EQ(e.loadSceneNow(0), "");
    ASSERT_EQ(TruckFigures::all().size(), 3u);
  }
  // A truck with the figures, settled on its wheels at the origin facing +z.
  TruckController& makeTruck(const TruckFigures& figures) {
    GameObject* g = object("Truck", {0, 0.4f, 0});
    add<Rigidbody>(g);
    auto& cab = box(g, {2.5f, 2.0f, 7.6f});
    cab.center = {0, 1.55f, 0};
    auto& t = add<TruckController>(g);
    t.figures = const_cast<TruckFigures*>(&figures);
    show(g);
    steps(100);
    return t;
  }
  static Rigidbody& rb(TruckController& t) { return *t.body(); }
  // Steps until cond holds; the game time it took, or -1.
  static float timeUntil(const std::function<bool()>& cond, float limit) {
    for (float t = 0; t < limit; t += kStep) {
      if (cond()) return t;
      steps(1);
    }
    return -1;
  }
  // Brings a truck to `kmh` going straight along +z, its wheels rolling with it.
  void launch(TruckController& t, float kmh) {
    rb(t).setVelocity(t.transform().forward() * (kmh / 3.6f));
    VehicleControls::setInput(1, 0, 0);
    steps(25);
  }
  Figures measure(TruckController& t) {
    Figures f;
    Rigidbody& body = *t.body();
    VehicleControls::setInput(1, 0, 0);
    f.zeroToFifty = [&] {
      for (float s = 0; s < 30; s += kStep) {
        if (body.speedKmh() >= 50) return s;
        steps(1);
      }
      return -1.0f;
    }();
    Vector3 from = t.transform().position();
    VehicleControls::setInput(0, 0, 1);
    for (int i = 0; i < 1500 && body.velocity().magnitude() > 0.05f; ++i) steps(1);
    f.fiftyToZeroMetres = Vector3::Distance(from, t.transform().position());
    VehicleControls::setInput(1, 0, 0);
    steps(3000);
    f.topSpeed = body.speedKmh();
    // Full lock at walking pace: the circle the truck's centre drives, measured across.
    VehicleControls::setInput(0, 0, 1);
    steps(500);
    // Held at about 10 km/h.
    auto slowly = [&] { VehicleControls::setInput(body.speedKmh() < 10 ? 0.5f : 0.0f, 1, 0); };
    float minX = 1e9f, maxX = -1e9f;
    steps(300, slowly);
    for (int i = 0; i < 1500; ++i) {
      steps(1, slowly);
      float x = t.transform().position().x;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
    }
    f.turningCircle = maxX - minX;
    return f;
  }
};

TEST_F(TruckHandlingTest, StaysOnItsWheelsWhenSnappedToAnyLockAtAnySpeed) {
  for (TruckFigures* figures : TruckFigures::all()) {
    std::vector<float> speeds;
    for (float kmh = 10; kmh < figures->topSpeedKmh; kmh += 10) speeds.push_back(kmh);
    speeds.push_back(figures->topSpeedKmh);
    for (float kmh : speeds) {
      for (float steer : {0.25f, 0.5f, 0.75f, 1.0f, -1.0f}) {
        SCOPED_TRACE(figures->name() + " at " + std::to_string(int(kmh)) + " km/h, steer " + std::to_string(steer));
        TruckController& t = makeTruck(*figures);
        launch(t, kmh);
        VehicleControls::setInput(1, steer, 0);  // full throttle and the wheel snapped round
        float worst = 0;
        steps(150, [&] { worst = std::max(worst, t.tilt()); });
        EXPECT_LT(worst, 45.0f);
        EXPECT_GE(t.wheelsOnGround(), 2);
        t.gameObject().SetActive(false);
        GameObject::Destroy(&t.gameObject());
        steps(1);
      }
    }
  }
}

TEST_F(TruckHandlingTest, AccelerationBrakingAndTopSpeedAndTheDearerTrucksAreBetter) {
  std::vector<Figures> all;
  for (TruckFigures* figures : TruckFigures::all()) {
    SCOPED_TRACE(figures->name());
    TruckController& t = makeTruck(*figures);
    Figures f = measure(t);
    std::printf("%s: 0-50 km/h %.2f s, 50-0 %.1f m, top %.1f km/h, turning circle %.1f m\n", figures->name().c_str(),
                f.zeroToFifty, f.fiftyToZeroMetres, f.topSpeed, f.turningCircle);
    EXPECT_NEAR(f.topSpeed, figures->topSpeedKmh, 3.0f);
    EXPECT_GT(f.turningCircle, 10.0f);
    EXPECT_LT(f.turningCircle, 30.0f);
    all.push_back(f);
    GameObject::Destroy(&t.gameObject());
    steps(1);
  }
  // The first truck: about 7.4 s to 50 km/h and about 16 m back to rest.
  EXPECT_NEAR(all[0].zeroToFifty, 7.4f, 0.6f);
  EXPECT_NEAR(all[0].fiftyToZeroMetres, 16.0f, 2.0f);
  for (size_t i = 1; i < all.size(); ++i) {
    EXPECT_LT(all[i].zeroToFifty, all[i - 1].zeroToFifty);
    EXPECT_GT(all[i].topSpeed, all[i - 1].topSpeed);
    EXPECT_LE(all[i].fiftyToZeroMetres, all[i - 1].fiftyToZeroMetres + 0.5f);
  }
}

}  // namespace

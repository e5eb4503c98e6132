// The truck's zones on a small physics scene: the second finish zone, water during a
// finish, and the cargo pick-up with and without the turn-and-move step.
#include <string>

#include "GameManager.h"
#include "PlayFixture.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Builds one small scene as JSON text and puts a truck into its trigger boxes, then checks which
// objects are shown, whether the body is kinematic and where the truck ends up. A test calls start
// first, because it loads the scene and fills the truck pointer that driveTo and frozen
// dereference. The waits are counted in frames of 1/60 s, and the checks sit just before and just
// after the moment a delayed step is due.
std::string scene(bool movingLeft) {
  return R"({"objects": [
    {"name": "GM", "components": [{"type": "GameManager", "LEVLES_ALL": ["/L0"], "CARS_ALL": ["/Truck"],
                                   "COMPLETE_PANEL": "/Complete", "FAILED_PANEL": "/Failed",
                                   "levelRules": [{"level": 0, "start": "startingPoint", "showsTruck": true, "payout": 500}],
                                   "handOvers": [{"script": "controlTruck", "yaw": 30, "position": [7, 8, 9]}]}]},
    {"name": "L0", "active": false, "children": [{"name": "Start", "tag": "Starting_Point"}]},
    {"name": "Truck", "active": false, "components": [
      {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider", "size": [2, 2, 4]},
      {"type": "controlTruck", "myplayer": "/Truck", "camend": "/CamEnd", "particals": "/Fx", "fadin": "/Fade",
       "truckfood": "/Cargo", "startpint": "/Marker", "movingLeft": )" + std::string(movingLeft ? "true" : "false") + R"(}]},
    {"name": "Finish2", "tag": "LevelComplete2", "position": [20, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]},
    {"name": "Lake", "tag": "Water", "position": [40, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]},
    {"name": "Goods", "tag": "startgoods", "position": [60, 0, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]}]},
    {"name": "CamEnd", "active": false}, {"name": "Fx", "active": false}, {"name": "Fade", "active": false},
    {"name": "Cargo", "active": false}, {"name": "Marker"},
    {"name": "Complete", "active": false}, {"name": "Failed", "active": false}]})";
}

}  // namespace

class ControlTruckTest : public PlayFixture {
 protected:
  void start(bool movingLeft = false) {
    load({scene(movingLeft)}, 0);
    frames();
    truck = find("/Truck");
  }
  // Sets the position outright, so the truck touches nothing on the way. The three frames let
  // physics report the overlap before the caller checks, and their 0.05 s count towards any delay
  // the zone starts.
  void driveTo(Vector3 p) {
    truck->transform().setPosition(p);
    frames(3);
  }
  bool frozen() const { return truck->GetComponent<Rigidbody>()->isKinematic(); }
  bool shown(const char* path) { return find(path)->activeSelf(); }
  GameObject* truck = nullptr;
};

TEST_F(ControlTruckTest, SecondFinishZoneFreezesThenCompletesAfterSixSeconds) {
  start();
  driveTo({20, 0, 0});
  EXPECT_TRUE(logged("Complete=>2__Finish2"));
  EXPECT_TRUE(frozen());
  EXPECT_TRUE(shown("/CamEnd"));
  EXPECT_TRUE(shown("/Fx"));
  // 348 frames, which with the three from driveTo make at most 5.85 s, still short of six. The 18
  // frames after that bring the total past 6 s.
  seconds(5.8);
  EXPECT_FALSE(shown("/Complete"));
  seconds(0.3);
  EXPECT_TRUE(shown("/Complete"));
  EXPECT_FALSE(shown("/CamEnd"));
  EXPECT_FALSE(shown("/Fx"));
  EXPECT_TRUE(frozen());  // stays frozen until the scene is left
}

TEST_F(ControlTruckTest, WaterDuringAFinishFailsAndTheFinishNeverCompletes) {
  start();
  driveTo({20, 0, 0});
  seconds(2);
  driveTo({40, 0, 0});
  EXPECT_TRUE(shown("/Failed"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // The finish had about 4 s left to wait, so 30 s of frames would complete it if its wait still
  // ran. CamEnd staying on shows that its closing step did not run either.
  seconds(30);
  EXPECT_FALSE(shown("/Complete"));
  EXPECT_TRUE(shown("/CamEnd"));
}

TEST_F(ControlTruckTest, CargoPickUpReleasesTheTruckWhereItStandsOrTurnsAndMovesIt) {
  // The second row repeats the yaw and position of the handOvers entry in scene(), so those
  // numbers have to change in both places.
  const struct { bool movingLeft; Vector3 at; float yaw; } cases[] = {
      {false, {60, 0, 0}, 0},
      {true, {7, 8, 9}, 30},  // the level table's hand-over
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.movingLeft ? "movingLeft" : "standing");
    // The framework has already run SetUp once for this test and does not run it between rows, so
    // each row calls it for its own start.
    SetUp();
    start(c.movingLeft);
    driveTo({60, 0, 0});
    EXPECT_TRUE(frozen());
    EXPECT_TRUE(shown("/Fade"));
    // 114 frames here and 12 more below put the two checks on either side of a two-second hold.
    seconds(1.9);
    EXPECT_TRUE(frozen());
    seconds(0.2);
    EXPECT_FALSE(frozen());
    EXPECT_TRUE(shown("/Cargo"));
    EXPECT_FALSE(shown("/Fade"));
    EXPECT_FALSE(shown("/Marker"));
    Vector3 p = truck->transform().position();
    EXPECT_NEAR(p.x, c.at.x, 0.01);
    EXPECT_NEAR(p.y, c.at.y, 0.01);
    EXPECT_NEAR(p.z, c.at.z, 0.01);
    EXPECT_NEAR(truck->transform().eulerAngles().y, c.yaw, 0.01);
  }
}

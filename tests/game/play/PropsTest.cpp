// The cab props on their own: headlight range, camera steps, IK goals, the yard zone.
#include "IKController.h"
#include "PlayFixture.h"
#include "camcontro.h"
#include "headlights.h"
#include "platform/core/Animator.h"
#include "platform/physics/Collider.h"
#include "playerwithcar.h"

namespace {
// Puts small props into one scene and checks four scripts apart from each other. The headlight and
// yard tests call the script's methods directly, the camera test goes through key input and
// frames, and the IK test only needs a frame to run. The tests all load this same text, so the
// positions, tags and active flags written here are the starting values behind the expected
// numbers below.
const char* kProps = R"({"objects": [
  {"name": "Lamp", "components": [{"type": "Light", "intensity": 1}, {"type": "headlights", "headlight": "/Lamp"}]},
  {"name": "Cam", "position": [0, 0, 0], "components": [{"type": "camcontro", "targetPoint": "/Target"}]},
  {"name": "LooseCam", "position": [3, 0, 0], "components": [{"type": "camcontro"}]},
  {"name": "Target", "position": [10, 0, 0]},
  {"name": "Figure", "components": [{"type": "Animator"},
    {"type": "IKController", "LeftHand": "/Grips/L", "RightHand": "/Grips/R", "Head": "/Grips/Look"}]},
  {"name": "Grips", "children": [{"name": "L", "position": [-1, 1, 0], "rotation": [0, 30, 0]},
                                 {"name": "R", "position": [1, 1, 0]}, {"name": "Look", "position": [0, 2, 9]}]},
  {"name": "Yard", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
    {"type": "playerwithcar", "viewandsleect": "/Prompt", "dumy1": "/Idle1", "dum2": "/Idle2"}]},
  {"name": "Prompt", "active": false}, {"name": "Idle1"}, {"name": "Idle2"},
  {"name": "Walker", "tag": "Player", "position": [50, 0, 0], "components": [{"type": "SphereCollider"}]},
  {"name": "Dog", "tag": "Untagged", "position": [60, 0, 0], "components": [{"type": "SphereCollider"}]}]})";
}  // namespace

using PropsTest = PlayFixture;

TEST_F(PropsTest, HeadlightStepsStayInsideTheRange) {
  load({kProps}, 0);
  auto* lamp = find("/Lamp")->GetComponent<Light>();
  auto* h = find("/Lamp")->GetComponent<headlights>();
  // A step is 0.1, held between 0.5 and 2. From 1.95 a step up would give 2.05 and stops at 2.0;
  // from 0.55 a step down would give 0.45 and stops at 0.5.
  const struct { float from; bool up; float to; } cases[] = {
      {1.95f, true, 2.0f}, {2.0f, true, 2.0f}, {1.0f, true, 1.1f}, {0.55f, false, 0.5f}, {0.5f, false, 0.5f}, {1.0f, false, 0.9f},
  };
  for (auto& c : cases) {
    lamp->intensity = c.from;
    c.up ? h->IncreaseIntensity() : h->DecreaseIntensity();
    EXPECT_NEAR(lamp->intensity, c.to, 1e-5) << c.from << (c.up ? " up" : " down");
  }
}

TEST_F(PropsTest, CameraStepsTowardsTheTargetOncePerPress) {
  load({kProps}, 0);
  frames();
  Transform& cam = find("/Cam")->transform();
  Input::keyDown(KeyCode::RightArrow);
  frames(5);  // held: one step of 5 x 1/60 of the way
  // The key has to be released and a frame run before the next tap can count as a new press.
  Input::keyUp(KeyCode::RightArrow);
  frames();
  // One step is 10 x 5/60, about 0.833. A step in each of the five held frames would have brought
  // the camera to about 3.53.
  EXPECT_NEAR(cam.position().x, 10 * 5.0 / 60, 1e-3);
  // A frame so long that moveSpeed x deltaTime exceeds 1 lands exactly on the target.
  Input::keyTap(KeyCode::RightArrow);
  frames(1, 0.5);
  // A factor above 1 has to count as 1. Taken as it is, 2.5 (5 x 0.5) would throw the camera past
  // the target to about 23.75.
  EXPECT_NEAR(cam.position().x, 10, 1e-5);
  frames();
  // Left arrow goes back towards where the camera started; without a target, right does nothing.
  Input::keyTap(KeyCode::LeftArrow);
  frames(1, 0.5);
  EXPECT_NEAR(cam.position().x, 0, 1e-5);
  frames();
  Input::keyTap(KeyCode::RightArrow);
  frames(2);
  // This camera received the same key presses as the other one throughout the test, and it still
  // stands at its starting x of 3.
  EXPECT_NEAR(find("/LooseCam")->transform().position().x, 3, 1e-6);
}

TEST_F(PropsTest, IkPassPinsBothHandsAndLooksAtTheHeadTarget) {
  load({kProps}, 0);
  frames();
  auto* anim = find("/Figure")->GetComponent<Animator>();
  // The goals below mean something only after an IK pass has filled them, so the test stops here
  // if none has run.
  ASSERT_GE(anim->ikPasses, 1);
  const auto& left = anim->goals[int(AvatarIKGoal::LeftHand)];
  const auto& right = anim->goals[int(AvatarIKGoal::RightHand)];
  EXPECT_EQ(left.positionWeight, 1);
  EXPECT_EQ(left.rotationWeight, 1);
  EXPECT_EQ(left.position, (Vector3{-1, 1, 0}));
  // Compared by the angle between them, since a quaternion and its negative are the same rotation.
  // Only the left grip is turned, so mixing up the hands would show here.
  EXPECT_NEAR(Quaternion::Angle(left.rotation, Quaternion::Euler(0, 30, 0)), 0, 0.01);
  EXPECT_EQ(right.positionWeight, 1);
  EXPECT_EQ(right.position, (Vector3{1, 1, 0}));
  EXPECT_EQ(anim->lookAtPosition, (Vector3{0, 2, 9}));
  EXPECT_EQ(anim->lookAtWeight, 1);
  EXPECT_EQ(anim->lookAtBodyWeight, 1);
  EXPECT_EQ(anim->lookAtHeadWeight, 1);
  EXPECT_EQ(anim->lookAtEyesWeight, 1);
  EXPECT_EQ(anim->lookAtClampWeight, 0);
}

TEST_F(PropsTest, OnlyThePlayerSwapsTheYardObjectsAndLeavingRestoresThem) {
  load({kProps}, 0);
  auto* zone = find("/Yard")->GetComponent<playerwithcar>();
  Collider& walker = *find("/Walker")->GetComponent<Collider>();
  Collider& dog = *find("/Dog")->GetComponent<Collider>();
  // Packs the three active flags into one string: P for the prompt, 1 and 2 for the idle objects,
  // and a dash for a hidden one. The scene starts as "-12", and the player inside gives "P--".
  auto state = [&] {
    return std::string(find("/Prompt")->activeSelf() ? "P" : "-") + (find("/Idle1")->activeSelf() ? "1" : "-") +
           (find("/Idle2")->activeSelf() ? "2" : "-");
  };
  // The handlers are called directly, with no physics involved, so the distance of both colliders
  // from the yard does not matter and the tag decides.
  zone->OnTriggerEnter(dog);
  EXPECT_EQ(state(), "-12");
  zone->OnTriggerEnter(walker);
  EXPECT_EQ(state(), "P--");
  // Something else leaving while the player is still inside must not bring the idle objects back.
  zone->OnTriggerExit(dog);
  EXPECT_EQ(state(), "P--");
  zone->OnTriggerExit(walker);
  EXPECT_EQ(state(), "-12");
}

// The camera the player sees through, from the live cameras: the highest depth among the
// enabled ones active in the hierarchy, the later in the hierarchy on a tie, whatever order
// they were made or shown in.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Light.h"
#include "support/ProcessFixture.h"

namespace {

class CameraTest : public ProcessFixture {
 protected:
  Camera* make(const std::string& name, int depth, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->setParent(parent);
    Camera* c = go->AddComponent<Camera>();
    c->depth = depth;
    return c;
  }
  static std::string viewing() {
    const Camera* c = Camera::viewing();
    return c ? c->gameObject().name() : "none";
  }
};

TEST_F(CameraTest, TheHighestDepthWinsAndATieGoesToTheLaterInTheHierarchy) {
  EXPECT_EQ(viewing(), "none");
  GameObject* rig = GameObject::Create("Rig");
  Camera* inner = make("Inner", 0, rig);  // made before the roots that follow it in the hierarchy
  Camera* first = make("First", 0);
  Camera* second = make("Second", 0);
  EXPECT_EQ(viewing(), "Second") << "three at depth 0: the last root's";
  first->depth = 1;
  EXPECT_EQ(viewing(), "First") << "a depth read when asked, not when shown";
  first->enabled = false;
  EXPECT_EQ(viewing(), "Second") << "a disabled camera is passed over";
  second->gameObject().SetActive(false);
  EXPECT_EQ(viewing(), "Inner") << "as is one whose object is hidden";
  second->gameObject().SetActive(true);  // shown again, newest on the list, still later in the hierarchy
  inner->gameObject().SetActive(false);
  inner->gameObject().SetActive(true);  // now the newest shown, yet earlier in the hierarchy
  EXPECT_EQ(viewing(), "Second");
  make("Nested", 0, &second->gameObject());
  EXPECT_EQ(viewing(), "Nested") << "inside the later root: met after it";
  rig->SetActive(false);
  Object::Destroy(&second->gameObject());
  Engine::get().runFrame(1.0 / 60);
  EXPECT_EQ(viewing(), "none") << "the rig hidden, the last root and what it held destroyed, the first disabled";
}

}  // namespace

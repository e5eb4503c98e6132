// What the renderer is handed from a live scene: zones in their role colours, helper
// triggers invisible, a mesh in place of its object's collider, hidden objects left out,
// the view from the deepest active camera, and nothing of a shape the camera sits in.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/serialize/SceneLoader.h"

namespace {

const char* kScene = R"({"objects": [
  {"name": "Water", "components": [{"type": "BoxCollider", "size": [10, 1, 10], "isTrigger": true}]},
  {"name": "Depot", "tag": "LevelComplete", "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Helper", "components": [{"type": "BoxCollider", "isTrigger": true}]},
  {"name": "Road", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [4, 1, 100]}]},
  {"name": "Crate", "components": [{"type": "BoxCollider"},
                                   {"type": "MeshRenderer", "mesh": "Sphere", "color": [1, 0, 0, 1], "size": [2, 2, 2]}]},
  {"name": "Hidden", "active": false, "components": [{"type": "BoxCollider"}, {"type": "Camera", "depth": 9}]},
  {"name": "Low", "components": [{"type": "Camera", "depth": 1}]},
  {"name": "High", "position": [5, 6, 7], "components": [{"type": "Camera", "depth": 3, "fieldOfView": 50}]},
  {"name": "Shell", "position": [5, 6.5, 7], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]}
]})";

class DrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::reset();
    Engine& e = Engine::get();
    e.setBuildScenes({{"draw", "draw"}});
    e.setSceneBuilder([](const std::string&, Scene& into) { return SceneLoader::loadText(kScene, "draw.json", into); });
    ASSERT_EQ(e.loadSceneNow(0), "");
  }
  void TearDown() override { Engine::reset(); }
};

bool same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

TEST_F(DrawListTest, ZonesMeshesAndTheCamera) {
  DrawList list;
  list.gather();
  ASSERT_EQ(list.translucent.size(), 2u) << "water and the finish zone; the helper trigger stays invisible";
  EXPECT_TRUE(same(list.translucent[0].color, roleColor("Water", "", true)));
  EXPECT_TRUE(same(list.translucent[1].color, roleColor("Depot", "LevelComplete", true)));
  EXPECT_GT(list.translucent[1].color.b, list.translucent[1].color.r);

  ASSERT_EQ(list.opaque.size(), 2u)
      << "the road and the crate's mesh; nothing of the hidden object nor of the shell around the camera";
  EXPECT_TRUE(same(list.opaque[0].color, roleColor("Road", "", false)));
  EXPECT_EQ(list.opaque[0].model.at(1, 3), 1.0f);     // at the road's height
  EXPECT_EQ(list.opaque[0].model.at(2, 2), 100.0f);   // its length along z
  EXPECT_EQ(list.opaque[1].mesh, PrimitiveMesh::Sphere);
  EXPECT_TRUE(same(list.opaque[1].color, Color(1, 0, 0, 1)));

  EXPECT_TRUE(list.view.hasCamera);
  EXPECT_EQ(list.view.fov, 50.0f);
  EXPECT_EQ(list.view.position, Vector3(5, 6, 7));

  GameObject::Find("/Water")->SetActive(false);
  list.gather();
  EXPECT_EQ(list.translucent.size(), 1u);
}

}  // namespace

// What the renderer is handed from a live scene: looks come from components only (a
// renamed object looks the same), zones are ground markers, solid colliders without a look
// are still drawn, materials resolve from the library, lamps follow their truck's state, and
// mounted lights become spot lights.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Light.h"
#include "platform/render/DrawList.h"
#include "platform/render/Marker.h"
#include "platform/render/Materials.h"
#include "platform/serialize/SceneLoader.h"
#include "support/ProcessFixture.h"

namespace {

// The asphalt is opaque and stretched across its width; the water has an alpha of 0.7. The tests
// below rely on these colours and on both names.
const char* kMaterials = R"({"asphalt": {"color": [0.5, 0.5, 0.5, 1], "texture": "textures/asphalt.png",
                              "uvScale": [1, 0.1], "stretchU": true},
                             "water": {"color": [0.2, 0.4, 0.8, 0.7], "water": true}})";

class DrawListTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    // The library is shared by the whole process and the last test in this file loads another one,
    // so these materials are loaded again before each test.
    ASSERT_EQ(MaterialLibrary::get().loadText(kMaterials, "test materials"), "");
  }

  // Builds a one-scene game from the given JSON objects and gathers its draw list. The text is
  // kept in a member because the scene builder reads it through this when loadSceneNow runs. The
  // engine is reset first, so a test can call load() repeatedly, as the loop over names does,
  // without objects of the scene before.
  void load(const std::string& objects) {
    Engine::reset();
    Engine& e = Engine::get();
    e.setBuildScenes({{"draw", "draw"}});
    text_ = R"({"objects": [)" + objects + "]}";
    e.setSceneBuilder([this](const std::string&, Scene& into) { return SceneLoader::loadText(text_, "draw.json", into); });
    ASSERT_EQ(e.loadSceneNow(0), "");
    list.gather();
  }
  std::string text_;
  // Kept between calls so that a test can change a component and gather again; the list shows the
  // scene as it was at the last gather().
  DrawList list;
};

TEST_F(DrawListTest, ALookComesFromComponentsNotFromNames) {
  // The names the old renderer read meaning into, on plain objects: nothing special happens.
  for (const char* name : {"Cargo", "Truckman", "Faieldcube", "complte", "startgoods", "Water"}) {
    SCOPED_TRACE(name);
    // The name is used as the tag too, so neither can bring back a special look. The first object
    // has only a trigger, and the slab is there to show that gathering works at all.
    load(std::string(R"({"name": ")") + name + R"(", "tag": ")" + name +
         R"(", "components": [{"type": "BoxCollider", "isTrigger": true}]},
            {"name": "Slab", "components": [{"type": "BoxCollider", "size": [4, 1, 9]}]})");
    ASSERT_EQ(list.items.size(), 1u) << "a trigger with no look is invisible whatever its name";
    // The matrix is indexed by row and column: the diagonal holds the scale of an unrotated object
    // and column 3 its position. Here (2, 2) is the 9 of the collider's z size.
    EXPECT_EQ(list.items[0].world.at(2, 2), 9.0f) << "the solid slab is drawn from its collider";
    EXPECT_FALSE(list.items[0].translucent);
  }
}

TEST_F(DrawListTest, MaterialsAndColliderMeshesResolve) {
  // The road takes its shape from its own BoxCollider, the lake from the size in its renderer, and
  // the third object names a material the library does not have.
  load(R"({"name": "Road", "position": [0, 1, 0], "components": [
            {"type": "MeshRenderer", "mesh": "Collider", "material": "asphalt"},
            {"type": "BoxCollider", "size": [12, 1, 300]}]},
          {"name": "Lake", "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "water", "size": [30, 1, 60]}]},
          {"name": "Odd", "components": [{"type": "MeshRenderer", "material": "no-such", "color": [1, 0, 0, 1]}]})");
  ASSERT_EQ(list.items.size(), 3u);
  const DrawItem& road = list.items[0];
  // The index is looked up and not written as a number, so the test does not depend on how the
  // library orders its entries.
  EXPECT_EQ(road.material, MaterialLibrary::get().indexOf("asphalt"));
  EXPECT_EQ(road.color.r, 0.5f) << "the material's colour";
  EXPECT_EQ(road.world.at(1, 3), 1.0f);
  EXPECT_EQ(road.uvSize.x, 1.0f) << "the markings span the road's width once";
  // This is 300 and not 30: the material's uvScale of 0.1 is not multiplied into the item's
  // uvSize.
  EXPECT_EQ(road.uvSize.y, 300.0f) << "and repeat along its length in metres";
  EXPECT_TRUE(list.items[1].translucent) << "see-through water";
  EXPECT_EQ(list.items[2].material, -1) << "an unknown material draws in the renderer's own colour";
  EXPECT_EQ(list.items[2].color.r, 1.0f);
}

TEST_F(DrawListTest, ZonesAreGroundMarkersNeverBoxesAroundTheCamera) {
  // The depot's volume is centred at height 3 and is 6 high, so its floor is at 3 - 6 / 2 = 0. The
  // ring lies at 0.06, just above that, and takes its 14 by 10 from the collider.
  load(R"({"name": "Depot", "position": [0, 3, 10], "components": [
            {"type": "BoxCollider", "size": [14, 6, 10], "isTrigger": true},
            {"type": "ZoneMarker", "color": [1, 0.8, 0.1, 1]}]},
          {"name": "Quiet", "components": [{"type": "BoxCollider", "isTrigger": true},
                                           {"type": "ZoneMarker", "visible": false}]})");
  ASSERT_EQ(list.items.size(), 3u) << "a ring and a two-piece arrow; the hidden zone shows nothing";
  const DrawItem& ring = list.items[0];
  EXPECT_EQ(ring.primitive, PrimitiveMesh::Plane);
  EXPECT_TRUE(ring.translucent);
  EXPECT_NEAR(ring.world.at(1, 3), 0.06f, 1e-4f) << "on the floor of the volume, not around it";
  EXPECT_EQ(ring.world.at(0, 0), 14.0f);
  EXPECT_EQ(ring.world.at(2, 2), 10.0f);
  // 3.0 is the height of the volume's centre, so both arrow pieces must be in its upper half or
  // above it.
  for (int i = 1; i < 3; ++i) EXPECT_GT(list.items[i].world.at(1, 3), 3.0f) << "the arrow floats above";
}

TEST_F(DrawListTest, MountedLightsShineAndLampsFollowTheirTruck) {
  // Where a light sits decides what it becomes: the one at the root is the sun, the one under the
  // rig a spot. A pitch of 50 degrees gives the sun a downward part of sin 50, about 0.77, hence
  // the bound of -0.7. The headlights have no rotation, so their dip is added while gathering.
  load(R"({"name": "Sun", "rotation": [50, 0, 0], "components": [{"type": "Light", "intensity": 0.8}]},
          {"name": "Rig", "components": [{"type": "LampSignals"}], "children": [
            {"name": "Headlights", "position": [0, 1, 4], "components": [{"type": "Light", "intensity": 1.5}],
             "children": [{"name": "Lens", "components": [{"type": "Lamp", "role": "Headlight"}]}]},
            {"name": "Brake", "components": [{"type": "Lamp", "role": "Brake", "color": [1, 0, 0, 1]}]},
            {"name": "Glow", "components": [{"type": "Lamp", "role": "Always", "color": [1, 0, 0, 1]}]}]})");
  EXPECT_NEAR(list.sunIntensity, 0.8f, 1e-6f);
  EXPECT_LT(list.sunDirection.y, -0.7f) << "the root light is the sun, shining down";
  ASSERT_EQ(list.spots.size(), 1u);
  EXPECT_EQ(list.spots[0].intensity, 1.5f);
  EXPECT_GT(list.spots[0].direction.z, 0.9f) << "ahead of the truck";
  EXPECT_LT(list.spots[0].direction.y, 0.0f) << "and dipped towards the road";
  // Items follow the order of the objects in the scene: lens, brake, glow. The checks by index
  // below need that order to hold.
  ASSERT_EQ(list.items.size(), 3u);
  EXPECT_GT(list.items[0].emissive.r, 1.0f) << "the headlight's lens glows with its light";
  EXPECT_LT(list.items[1].emissive.r, 0.2f) << "no brake: the brake lamp is dark";
  EXPECT_GT(list.items[2].emissive.r, 1.0f);
  GameObject::Find("/Rig")->GetComponent<LampSignals>()->braking = true;  // what the truck writes
  // Writing to the signals does not touch the list; the lamp changes when it is gathered again.
  list.gather();
  EXPECT_GT(list.items[1].emissive.r, 1.0f) << "braking: the brake lamp glows";

  // Only the light is changed, not the lens, so the dark lens shows that a headlight lamp follows
  // the light it hangs under. The empty spots list also shows that gather() drops what it
  // collected before.
  GameObject::Find("/Rig/Headlights")->GetComponent<Light>()->intensity = 0;
  list.gather();
  EXPECT_TRUE(list.spots.empty()) << "switched-off headlights light nothing";
  EXPECT_LT(list.items[0].emissive.r, 0.2f);
}

TEST_F(DrawListTest, HiddenObjectsAndTheDeepestCamera) {
  // The inactive object would win with depth 9 and its solid collider would be drawn if hidden
  // objects counted. Between the two active cameras, depth 3 beats depth 1.
  load(R"({"name": "Hidden", "active": false, "components": [{"type": "BoxCollider"}, {"type": "Camera", "depth": 9}]},
          {"name": "Low", "components": [{"type": "Camera", "depth": 1}]},
          {"name": "High", "position": [5, 6, 7], "components": [{"type": "Camera", "depth": 3, "fieldOfView": 50}]})");
  EXPECT_TRUE(list.items.empty());
  EXPECT_TRUE(list.view.hasCamera);
  EXPECT_EQ(list.view.fov, 50.0f);
  EXPECT_EQ(list.view.position, Vector3(5, 6, 7));
}

TEST_F(DrawListTest, ScatterPlacesTheSameCopiesEveryFrameClearOfTheRoad) {
  load(R"({"name": "Woods", "components": [{"type": "Scatter", "model": "models/tree.gltf", "count": 40,
                                             "area": [200, 300], "clear": 20, "seed": 7}]})");
  // All 40 copies are there, so those that would fall on the cleared strip are placed elsewhere,
  // not dropped.
  ASSERT_EQ(list.items.size(), 40u);
  std::vector<float> xs;
  for (const DrawItem& it : list.items) {
    EXPECT_EQ(it.kind, MeshKind::Model);
    EXPECT_GE(std::fabs(it.world.at(0, 3)), 20.0f) << "nothing on the cleared strip";
    // The area is centred on its object: a width of 200 reaches 100 to either side, and 20 on each
    // side of the middle stays clear.
    EXPECT_LE(std::fabs(it.world.at(0, 3)), 100.0f);
    xs.push_back(it.world.at(0, 3));
  }
  list.gather();
  // Compared exactly, since a copy that moved even slightly between frames would make the woods
  // flicker.
  for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(list.items[i].world.at(0, 3), xs[i]);
}

TEST(MaterialLibraryTest, BadLibrariesAreRefusedWithWhereAndWhat) {
  MaterialLibrary& lib = MaterialLibrary::get();
  // The only material of a valid library, so its index is 0. A colour of three numbers is accepted
  // too.
  ASSERT_EQ(lib.loadText(R"({"grass": {"color": [0, 1, 0]}})", "m.json"), "");
  struct Case { const char* text; const char* message; };
  const Case cases[] = {
      {"[1, 2]", "m.json: expected a JSON object of materials"},
      {"{oops", "m.json: expected a JSON object of materials"},
      {R"({"a": {"color": "green"}})", "m.json: /a/color: expected [r, g, b] or [r, g, b, a]"},
      {R"({"a": {"texture": "../../etc/passwd"}})", "m.json: /a/texture: expected a path under assets/"},
      {R"({"a": {"uvScale": [1]}})", "m.json: /a/uvScale: expected [u, v]"},
      {R"({"a": {"shiny": true}})", "m.json: /a/shiny: unknown field"},
  };
  // Text that does not parse and JSON that is not an object share one message; the other errors
  // give the path to the field. The valid library is loaded just once, before the loop, so the
  // check after it covers all the refusals together.
  for (const Case& c : cases) EXPECT_EQ(lib.loadText(c.text, "m.json"), c.message) << c.text;
  EXPECT_EQ(lib.indexOf("grass"), 0) << "a refused library leaves the one before in place";
}

}  // namespace

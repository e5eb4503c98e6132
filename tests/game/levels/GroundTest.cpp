// The ground under the wheels, on every level, from outside: the real scene files are
// loaded and played, the truck is set down beside the road where grass is drawn, and what
// it comes to rest on is compared with what the player sees (the ground items the renderer
// would draw). The land's collider is also compared point by point with its drawn mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "GameManager.h"
#include "MenuManager.h"
#include "app/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/DrawList.h"
#include "platform/render/Materials.h"
#include "platform/route/Route.h"
#include "support/ProcessFixture.h"

namespace {

// What is drawn as ground (grass, roads, tracks, slabs and decks), as world triangles
// bucketed on the ground plane, so that the drawn height under a point is quick to find.
class DrawnGround {
 public:
  // From the frame the renderer would draw now; onlyTerrain keeps the height fields' meshes.
  explicit DrawnGround(bool onlyTerrain) {
    DrawList list;
    list.gather();
    static const char* kGround[] = {"grass", "asphalt", "dirt", "concrete", "wood"};
    for (const DrawItem& it : list.items) {
      const MaterialDef* m = MaterialLibrary::get().at(it.material);
      bool ground = m && std::any_of(std::begin(kGround), std::end(kGround), [&](const char* g) { return m->name == g; });
      if (!ground || (onlyTerrain && it.kind != MeshKind::Data)) continue;
      if (it.kind == MeshKind::Data && it.data && *it.data) {
        const MeshData& d = **it.data;
        for (size_t i = 0; i + 2 < d.indices.size(); i += 3)
          add(it.world.point(d.positions[d.indices[i]]), it.world.point(d.positions[d.indices[i + 1]]),
              it.world.point(d.positions[d.indices[i + 2]]));
      } else if (it.kind == MeshKind::Primitive && it.primitive == PrimitiveMesh::Box) {
        Vector3 c[8];
        for (int k = 0; k < 8; ++k)
          c[k] = it.world.point({k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f});
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (auto& f : faces) {
          add(c[f[0]], c[f[1]], c[f[2]]);
          add(c[f[0]], c[f[2]], c[f[3]]);
        }
      } else if (it.kind == MeshKind::Primitive && it.primitive == PrimitiveMesh::Plane) {
        Vector3 a = it.world.point({-0.5f, 0, -0.5f}), b = it.world.point({0.5f, 0, -0.5f}),
                c = it.world.point({0.5f, 0, 0.5f}), e = it.world.point({-0.5f, 0, 0.5f});
        add(a, b, c);
        add(a, c, e);
      }
    }
  }
  // The highest drawn ground at (x, z), or false where nothing is drawn.
  bool heightAt(float x, float z, float& y) const {
    bool found = false;
    auto probe = [&](const std::vector<Tri>& tris) {
      for (const Tri& t : tris) {
        float h;
        if (t.height(x, z, h) && (!found || h > y)) {
          y = h;
          found = true;
        }
      }
    };
    probe(big_);
    if (auto it = cells_.find(key(x, z)); it != cells_.end()) probe(it->second);
    return found;
  }

 private:
  struct Tri {
    Vector3 a, b, c;
    bool height(float x, float z, float& y) const {
      float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
      if (std::fabs(d) < 1e-9f) return false;  // seen edge-on from above
      float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
      float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
      if (u < -1e-5f || v < -1e-5f || u + v > 1 + 1e-5f) return false;
      y = u * a.y + v * b.y + (1 - u - v) * c.y;
      return true;
    }
  };
  static constexpr float kCell = 16;
  static long long key(float x, float z) {
    return (static_cast<long long>(std::floor(x / kCell)) << 32) ^ (static_cast<long long>(std::floor(z / kCell)) & 0xffffffff);
  }
  void add(Vector3 a, Vector3 b, Vector3 c) {
    float x0 = std::min({a.x, b.x, c.x}), x1 = std::max({a.x, b.x, c.x});
    float z0 = std::min({a.z, b.z, c.z}), z1 = std::max({a.z, b.z, c.z});
    if (x1 - x0 > 20 * kCell || z1 - z0 > 20 * kCell) {  // the far grass: looked at everywhere
      big_.push_back({a, b, c});
      return;
    }
    for (float x = std::floor(x0 / kCell) * kCell; x <= x1; x += kCell)
      for (float z = std::floor(z0 / kCell) * kCell; z <= z1; z += kCell) cells_[key(x, z)].push_back({a, b, c});
  }
  std::vector<Tri> big_;
  std::map<long long, std::vector<Tri>> cells_;
};

class GroundTest : public ProcessFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    // The game's own materials (another test may have put a library of its own in place).
    std::ifstream file(TRUCK_SOURCE_DIR "/assets/materials.json");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(MaterialLibrary::get().loadText(text, "assets/materials.json"), "");
    GameOptions o;
    o.baseDir = TRUCK_SOURCE_DIR;
    GameApp::configureEngine(o);
    MenuManager::LEVELSELECTION_NO = GetParam();
    ASSERT_EQ(Engine::get().loadSceneNow(2), "");
    frames(5);
    // Only the ground is looked at: the read-outs and the level's clock are put away, and the
    // level is played past its opening (which places the truck at its start).
    for (const char* kind : {"RouteGuide", "timer"})
      for (GameObject* g : carrying(kind)) g->SetActive(false);
    frames(40 * 50);
    route = Route::live();
    ASSERT_TRUE(route) << "level " << GetParam() << " has a live route";
    land = route->gameObject().parent()->GetComponentInChildren<TerrainCollider>();
    ASSERT_TRUE(land) << "level " << GetParam() << " has land";
  }
  // The active objects with a component of that type.
  static std::vector<GameObject*> carrying(const std::string& type) {
    std::vector<GameObject*> found;
    Engine::get().findRoot([&](GameObject& root) {
      auto visit = [&](auto& self, GameObject& g) -> void {
        if (!g.activeInHierarchy()) return;
        for (auto& c : g.components())
          if (c->typeName() == type) found.push_back(&g);
        for (auto& ch : g.children()) self(self, *ch);
      };
      visit(visit, root);
      return false;
    });
    return found;
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) Engine::get().runFrame(1.0 / 50);
  }
  // The level's truck, shown and free to fall; its zones away, so that setting it down
  // anywhere ends nothing.
  GameObject* freeTruck() {
    GameObject* truck = GameManager::_INSTGAMEMANGER->CARS_ALL[0].get();
    truck->SetActive(true);
    std::vector<GameObject*> zones;
    Engine::get().findRoot([&](GameObject& root) {
      auto visit = [&](auto& self, GameObject& g) -> void {
        for (auto& c : g.components())
          if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->isTrigger && g.activeInHierarchy()) zones.push_back(&g);
        for (auto& ch : g.children()) self(self, *ch);
      };
      visit(visit, root);
      return false;
    });
    auto under = [](const GameObject* g, const GameObject* top) {
      for (; g; g = g->parent())
        if (g == top) return true;
      return false;
    };
    for (GameObject* z : zones)
      if (!under(z, truck) && !under(truck, z)) z->SetActive(false);
    truck->GetComponent<Rigidbody>()->setKinematic(false);
    return truck;
  }
  // Inside the level's fence (the land's Fence objects bound it on four sides).
  bool insideFence(Vector3 p) const {
    const Transform& t = land->transform();
    Vector3 l = t.InverseTransformPoint(p);
    float x0 = INFINITY, x1 = -INFINITY, z0 = INFINITY, z1 = -INFINITY;
    GameObject* fence = nullptr;
    for (auto& ch : land->gameObject().children())
      if (ch->name() == "Fence") fence = ch.get();
    if (!fence) return false;
    for (auto& f : fence->children()) {
      Vector3 c = t.InverseTransformPoint(f->transform().position());
      bool alongZ = std::fabs(std::remainder(f->transform().localEulerAngles().y, 180.0f)) < 1;
      if (alongZ) { x0 = std::min(x0, c.x); x1 = std::max(x1, c.x); }
      else { z0 = std::min(z0, c.z); z1 = std::max(z1, c.z); }
    }
    const float clear = 5;  // a truck's half length from the fence
    return l.x > x0 + clear && l.x < x1 - clear && l.z > z0 + clear && l.z < z1 - clear;
  }
  Route* route = nullptr;
  TerrainCollider* land = nullptr;
};

// Set down on the drawn ground at points along the whole route, beside it on both sides
// out to the fence, the truck comes to rest on that ground, where it was set down.
TEST_P(GroundTest, TheTruckComesToRestOnTheDrawnGroundBesideTheRoadOutToTheFence) {
  GameObject* truck = freeTruck();
  Rigidbody* rb = truck->GetComponent<Rigidbody>();
  DrawnGround drawn(false);
  const float offsets[] = {18, -18, 45, -45, 90, -90, 160, -160};
  const int samples = 8;
  int tried = 0, sunk = 0;
  std::string where;
  for (int i = 1; i <= samples; ++i) {
    float along = route->length() * i / (samples + 1);
    Vector3 centre = route->pointAt(along);
    float heading = route->headingAt(along) * Mathf::Deg2Rad;
    Vector3 right{std::cos(heading), 0, -std::sin(heading)};
    for (float off : offsets) {
      Vector3 p = centre + right * off;
      float ground = 0;
      if (!insideFence(p) || !drawn.heightAt(p.x, p.z, ground)) continue;
      ++tried;
      truck->transform().setRotation(Quaternion::Euler(0, heading * Mathf::Rad2Deg, 0));
      rb->teleport({p.x, ground + 1.0f, p.z});
      frames(100);
      Vector3 at = truck->transform().position();
      float below = 0;
      bool onGround = drawn.heightAt(at.x, at.z, below) && at.y > below - 0.5f && at.y < below + 3.0f;
      bool stayed = std::hypot(at.x - p.x, at.z - p.z) < 15;
      if (!onGround || !stayed) {
        ++sunk;
        where += "\n  " + std::to_string(static_cast<int>(along)) + " m along, " + std::to_string(static_cast<int>(off)) +
                 " m aside: ground " + std::to_string(ground) + ", truck ended at " + std::to_string(at.x) + " " +
                 std::to_string(at.y) + " " + std::to_string(at.z);
      }
    }
  }
  EXPECT_GE(tried, samples * 4) << "points on drawn ground inside the fence";
  EXPECT_EQ(sunk, 0) << "level " << GetParam() << ", of " << tried << " points:" << where;
}

// The land the wheels meet is the land that is drawn: a ray straight down meets its
// collider at the height of its drawn mesh, at points all over it, between grid points too.
TEST_P(GroundTest, TheLandsColliderLiesExactlyOnItsDrawnMesh) {
  DrawnGround drawn(true);
  auto world = PhysicsWorld::get();
  const Transform& t = land->transform();
  float half = (land->columns - 1) * land->spacing / 2, halfZ = (land->rows - 1) * land->spacing / 2;
  int compared = 0;
  float worst = 0;
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 40; ++j) {
      // An odd step, so that points fall inside cells on both sides of their diagonals.
      Vector3 local{-half + (i + 0.37f) * (2 * half) / 40, 0, -halfZ + (j + 0.61f) * (2 * halfZ) / 40};
      Vector3 p = t.TransformPoint(local);
      RaycastHit hit;
      float seen = 0;
      if (!world->raycast({p.x, 400, p.z}, {0, -1, 0}, 800, hit) || hit.collider != land) continue;
      ASSERT_TRUE(drawn.heightAt(p.x, p.z, seen));
      float y = 0;
      ASSERT_TRUE(land->groundAt(p, y));
      worst = std::max({worst, std::fabs(hit.point.y - seen), std::fabs(y - seen)});
      ++compared;
    }
  EXPECT_GT(compared, 800);
  EXPECT_LT(worst, 0.01f) << "metres between the collider and the drawn land";
}

// The dead end cannot be driven round: along the barrier's line, from each of its ends out
// to the fence or up to the road's shoulder, a truck's bumper meets something solid at
// every metre (the barrier carried on by fences across the grass).
TEST_P(GroundTest, TheDeadEndIsClosedFromItsBarrierOutToTheFenceOrTheRoad) {
  GameObject* barrier = nullptr;
  for (auto& ch : route->gameObject().children())
    if (ch->name() == "Barrier") barrier = ch.get();
  ASSERT_TRUE(barrier) << "level " << GetParam() << " has a dead end";
  const Transform& b = barrier->transform();
  float half = barrier->GetComponent<BoxCollider>()->size.x / 2;
  Vector3 along = b.rotation() * Vector3{1, 0, 0}, across = b.rotation() * Vector3{0, 0, 1};
  auto physics = PhysicsWorld::get();
  int probed = 0;
  std::string gaps;
  for (float side : {1.0f, -1.0f}) {
    for (float d = half + 0.5f; d < half + 1000; d += 1) {
      Vector3 p = b.position() + along * (d * side);
      if (!insideFence(p) || std::fabs(route->locate(p).offside) < route->width / 2 + 3) break;
      ++probed;
      RaycastHit hit;
      if (!physics->raycast(p - across * 3, across, 6, hit))
        gaps += "\n  " + std::to_string(static_cast<int>(d * side)) + " m from the barrier's middle";
    }
  }
  EXPECT_GT(probed, 20) << "level " << GetParam() << ": grass beside the barrier";
  EXPECT_EQ(gaps, "") << "level " << GetParam() << ": a way round the dead end at" << gaps;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, GroundTest, ::testing::Range(0, 10),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace

// One physics step of a gameplay-sized world: ground, three trucks (one driven in a wide
// circle through the zones), fifty trigger zones and three hundred static boxes.
// Target: at most 0.3 ms per step.
#include <benchmark/benchmark.h>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/ProcessState.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/TruckController.h"
#include "platform/vehicle/VehicleControls.h"

namespace {

class ZoneCounter : public Behaviour {
 public:
  static inline long hits = 0;
  void OnTriggerEnter(Collider&) override { ++hits; }
};

GameObject* place(const std::string& name, Vector3 at) {
  GameObject* g = GameObject::Create(name);
  g->SetActive(false);
  g->transform().setPosition(at);
  return g;
}

void buildWorld() {
  Engine::reset();
  ProcessState::resetAll();
  Log::get().setEcho(false);
  GameObject* ground = place("Ground", {0, 0, 0});
  ground->AddComponent<PlaneCollider>();
  ground->SetActive(true);
  for (int i = 0; i < 300; ++i) {
    // Roadside boxes on a 20 x 15 grid, away from the driving circle's centre line.
    GameObject* g = place("Box", {-190.0f + (i % 20) * 20.0f, 1, -140.0f + (i / 20) * 20.0f + 7});
    g->AddComponent<BoxCollider>()->size = {2, 2, 2};
    g->SetActive(true);
  }
  for (int i = 0; i < 50; ++i) {
    float a = i * 2 * Mathf::PI / 50;
    GameObject* g = place("Zone", {std::cos(a) * 60, 2, std::sin(a) * 60});
    auto* c = g->AddComponent<BoxCollider>();
    c->size = {8, 4, 8};
    c->isTrigger = true;
    g->AddComponent<ZoneCounter>();
    g->SetActive(true);
  }
  for (int i = 0; i < 3; ++i) {
    GameObject* g = place("Truck", {60.0f + i * 6.0f, 0.4f, 0});
    g->AddComponent<Rigidbody>();
    auto* cab = g->AddComponent<BoxCollider>();
    cab->size = {2.5f, 2, 7.5f};
    cab->center = {0, 1.6f, 0};
    g->AddComponent<TruckController>();
    g->SetActive(true);
  }
  VehicleControls::setInput(0.6f, -0.35f, 0);
}

void BM_PhysicsStep(benchmark::State& state) {
  buildWorld();
  std::shared_ptr<PhysicsWorld> world = PhysicsWorld::get();
  for (int i = 0; i < 250; ++i) world->step(0.02f);  // settled and under way
  for (auto _ : state) world->step(0.02f);
  state.counters["zone_entries"] = static_cast<double>(ZoneCounter::hits);
  state.counters["colliders"] = world->liveColliderCount();
  Engine::reset();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Every way into and out of the live world, for every hook: the hooks a behaviour gets must
// not depend on how it got there (loaded, shown, added to a live object, copied) or how it
// left (hidden, disabled, destroyed alone or with its object, unloaded with its scene).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/serialize/SceneLoader.h"
#include "support/ProcessFixture.h"

namespace {

// Records its own hooks (a copy starts with an empty record); Ping is its delayed call.
class PathProbe : public Behaviour {
 public:
  static void Register(TypeBuilder<PathProbe>& t) { t.method("Ping", &PathProbe::Ping); }
  PathProbe() = default;
  PathProbe(const PathProbe& o) : Behaviour(o) {}
  std::vector<std::string> hooks;
  int pings = 0;
  void Awake() override { hooks.push_back("Awake"); }
  void OnEnable() override { hooks.push_back("OnEnable"); }
  void Start() override { hooks.push_back("Start"); }
  void Update() override { hooks.push_back("Update"); }
  void OnAnimatorIK() override { hooks.push_back("IK"); }
  void OnDisable() override { hooks.push_back("OnDisable"); }
  void OnDestroy() override { hooks.push_back("OnDestroy"); }
  void Ping() { ++pings; }
  Routine Wait() { co_await WaitForSeconds{100}; }
};
const TypeRegistration<PathProbe> registration("LifecyclePathProbe");

using Hooks = std::vector<std::string>;

// Scene 0 holds a live probe "/Live" and a hidden one "/Hidden", both on objects with an
// animator (the IK pass needs one); scene 1 is empty.
class LifecyclePathsTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    Engine& e = Engine::get();
    e.setBuildScenes({{"paths", "0"}, {"empty", "1"}});
    e.setSceneBuilder([](const std::string& file, Scene& into) {
      const char* texts[] = {R"({"objects": [
          {"name": "Live", "components": [{"type": "Animator"}, {"type": "LifecyclePathProbe"}]},
          {"name": "Hidden", "active": false, "components": [{"type": "Animator"}, {"type": "LifecyclePathProbe"}]}]})",
                             R"({"objects": []})"};
      return SceneLoader::loadText(texts[std::stoi(file)], "paths.json", into);
    });
    ASSERT_EQ(e.loadSceneNow(0), "");
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) Engine::get().runFrame(0.1);
  }
  static PathProbe* probe(const char* path) { return GameObject::Find(path)->GetComponent<PathProbe>(); }
};

struct WayIn {
  const char* name;
  std::function<PathProbe*()> enter;
};

TEST_F(LifecyclePathsTest, EveryWayInGivesEveryHookOnceAndInOrder) {
  const WayIn ways[] = {
      {"scene load", [] { return probe("/Live"); }},
      {"SetActive(true)", [] {
         GameObject::Find("/Hidden")->SetActive(true);
         return probe("/Hidden");
       }},
      {"AddComponent on a live object", [] {
         GameObject* go = GameObject::Create("Added");
         go->AddComponent<Animator>();
         return go->AddComponent<PathProbe>();
       }},
      {"Instantiate", [] { return GameObject::Instantiate(*GameObject::Find("/Live"))->GetComponent<PathProbe>(); }},
      {"enabled after adding it disabled", [] {
         GameObject* go = GameObject::Create("Late");
         go->AddComponent<Animator>();
         go->SetActive(false);
         auto* p = go->AddComponent<PathProbe>();
         p->setEnabled(false);
         go->SetActive(true);
         p->setEnabled(true);
         return p;
       }},
  };
  for (const auto& way : ways) {
    SetUp();
    PathProbe* p = way.enter();
    ASSERT_TRUE(p) << way.name;
    frames(2);
    EXPECT_EQ(p->hooks, (Hooks{"Awake", "OnEnable", "Start", "Update", "IK", "Update", "IK"})) << way.name;
  }
}

struct WayOut {
  const char* name;
  std::function<void(PathProbe&)> leave;
  Hooks after;       // hooks from the way out on, over the next three frames
  bool routineWaits;  // its routine still waits
  int pings;         // times its repeating delayed call fires in those frames
};

TEST_F(LifecyclePathsTest, EveryWayOutEndsWhatItShould) {
  // Destroy takes effect at the end of the frame: that frame still runs in full.
  const WayOut ways[] = {
      {"SetActive(false)", [](PathProbe& p) { p.gameObject().SetActive(false); }, {"OnDisable"}, false, 3},
      {"disabled", [](PathProbe& p) { p.setEnabled(false); }, {"OnDisable"}, true, 3},
      {"Destroy(component)", [](PathProbe& p) { Object::Destroy(&p); }, {"Update", "IK", "OnDisable", "OnDestroy"},
       false, 1},
      {"Destroy(object)", [](PathProbe& p) { Object::Destroy(p.gameObjectPtr()); },
       {"Update", "IK", "OnDisable", "OnDestroy"}, false, 1},
      {"scene unload", [](PathProbe&) { ASSERT_EQ(Engine::get().loadSceneNow(1), ""); }, {"OnDisable", "OnDestroy"},
       false, 0},
  };
  for (const auto& way : ways) {
    SetUp();
    auto keep = probe("/Live")->weak_from_this().lock();  // its memory outlives a destroy
    auto* p = static_cast<PathProbe*>(keep.get());
    p->StartCoroutine(p->Wait());
    p->InvokeRepeating("Ping", 0.1f, 0.1f);
    frames(2);
    ASSERT_EQ(p->pings, 2) << way.name;
    const size_t cut = p->hooks.size();
    way.leave(*p);
    frames(3);
    EXPECT_EQ(Hooks(p->hooks.begin() + static_cast<long>(cut), p->hooks.end()), way.after) << way.name;
    EXPECT_EQ(p->runningRoutineCount() > 0, way.routineWaits) << way.name;
    EXPECT_EQ(p->pings - 2, way.pings) << way.name;
    EXPECT_EQ(Engine::get().updateListSize(), 0) << way.name;
  }
}

// Coming back after leaving: OnEnable and the per-frame hooks again, never a second Awake or
// Start, whichever way it left and came back.
TEST_F(LifecyclePathsTest, ComingBackResumesWithoutWakingTwice) {
  const std::pair<const char*, std::function<void(PathProbe&, bool)>> ways[] = {
      {"object hidden and shown", [](PathProbe& p, bool on) { p.gameObject().SetActive(on); }},
      {"behaviour disabled and enabled", [](PathProbe& p, bool on) { p.setEnabled(on); }},
  };
  for (const auto& [name, set] : ways) {
    SetUp();
    PathProbe* p = probe("/Live");
    frames(1);
    p->hooks.clear();
    set(*p, false);
    frames(1);
    set(*p, true);
    frames(1);
    EXPECT_EQ(p->hooks, (Hooks{"OnDisable", "OnEnable", "Update", "IK"})) << name;
  }
}

}  // namespace

// FixedUpdate: run by the lifecycle once per fixed step, before the physics of that step, in
// the order Updates run, only for started, enabled behaviours on active objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "support/ProcessFixture.h"

namespace {

std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Stepper : public Behaviour {
 public:
  std::string label;
  void Start() override { journal().push_back(label + ".Start"); }
  void FixedUpdate() override { journal().push_back(label + ".Fixed"); }
  void Update() override { journal().push_back(label + ".Update"); }
};

// Only the fixed step: it joins no Update list.
class FixedOnly : public Behaviour {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

class FixedUpdateTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    journal().clear();
    stepHook_ = Engine::get().addPhaseHook(FramePhase::FixedStep, [](double) { journal().push_back("physics"); });
  }
  Stepper* stepper(const std::string& name) {
    auto* s = GameObject::Create(name)->AddComponent<Stepper>();
    s->label = name;
    return s;
  }
  static int count(const std::string& entry) {
    return static_cast<int>(std::count(journal().begin(), journal().end(), entry));
  }
  Hook stepHook_;
};

TEST_F(FixedUpdateTest, OncePerFixedStepBeforeItsPhysicsAndInUpdateOrder) {
  stepper("a");
  stepper("b");
  Engine::get().runFrame(0.04);  // two steps
  EXPECT_EQ(journal(), (std::vector<std::string>{"a.Start", "b.Start", "a.Fixed", "b.Fixed", "physics", "a.Fixed",
                                                 "b.Fixed", "physics", "a.Update", "b.Update"}));
}

TEST_F(FixedUpdateTest, StepsPerFrameFollowTheScaledTime) {
  struct Case {
    double dt;
    int frames;
    int steps;  // fixed steps in those frames, after a first one of the same length
  };
  // Steps carry the remainder over: 0.01 s frames step every other frame; a second's frame
  // counts as 1/3 s (16 steps and a remainder, then 17 and 17).
  for (const Case& c : {Case{1.0 / 60, 60, 50}, Case{1.0 / 30, 30, 50}, Case{0.02, 10, 10}, Case{0.05, 4, 10},
                        Case{0.01, 7, 4}, Case{1.0, 2, 34}}) {
    SCOPED_TRACE("dt " + std::to_string(c.dt));
    resetProcessForTest();
    journal().clear();
    stepHook_ = Engine::get().addPhaseHook(FramePhase::FixedStep, [](double) { journal().push_back("physics"); });
    auto* only = GameObject::Create("only")->AddComponent<FixedOnly>();
    stepper("s");
    Engine::get().runFrame(c.dt);  // the first frame starts them
    journal().clear();
    int before = only->steps;
    for (int i = 0; i < c.frames; ++i) Engine::get().runFrame(c.dt);
    EXPECT_EQ(only->steps - before, c.steps);
    EXPECT_EQ(count("s.Fixed"), c.steps);
    EXPECT_EQ(count("physics"), c.steps);
    EXPECT_EQ(Engine::get().updateListSize(), 1) << "a behaviour with only FixedUpdate has no Update to run";
  }
}

TEST_F(FixedUpdateTest, NoneWhileTimeStandsStill) {
  stepper("a");
  Engine::get().setTimeScale(0);
  for (int i = 0; i < 10; ++i) Engine::get().runFrame(0.05);
  EXPECT_EQ(count("a.Fixed"), 0);
  EXPECT_EQ(count("a.Update"), 10);
}

TEST_F(FixedUpdateTest, DisabledInactiveAndDestroyedBehavioursAreSkipped) {
  Stepper* off = stepper("off");
  Stepper* hidden = stepper("hidden");
  Stepper* gone = stepper("gone");
  stepper("on");
  Engine::get().runFrame(0.02);
  off->setEnabled(false);
  hidden->gameObject().SetActive(false);
  Object::Destroy(&gone->gameObject());
  Engine::get().runFrame(0.02);  // the destroy takes effect at this frame's end
  journal().clear();
  Engine::get().runFrame(0.02);
  EXPECT_EQ(journal(), (std::vector<std::string>{"on.Fixed", "physics", "on.Update"}));
  // Back on: at the end of the list, as for Update.
  off->setEnabled(true);
  hidden->gameObject().SetActive(true);
  journal().clear();
  Engine::get().runFrame(0.02);
  EXPECT_EQ(journal(), (std::vector<std::string>{"on.Fixed", "off.Fixed", "hidden.Fixed", "physics", "on.Update",
                                                 "off.Update", "hidden.Update"}));
}

// A behaviour that switches another off in its FixedUpdate: the other misses this step's
// call and every later one, and one that comes on during a step waits for the next.
class Switcher : public Behaviour {
 public:
  Ref<Behaviour> off, on;
  void FixedUpdate() override {
    journal().push_back("switch.Fixed");
    if (off) off->setEnabled(false);
    if (on) on->setEnabled(true);
  }
};

TEST_F(FixedUpdateTest, ChangesDuringAStepTakeEffectInOrder) {
  auto* sw = GameObject::Create("switch")->AddComponent<Switcher>();
  Stepper* victim = stepper("victim");
  Stepper* late = stepper("late");
  Engine::get().runFrame(0.02);
  late->setEnabled(false);
  sw->off = victim;
  sw->on = late;
  journal().clear();
  Engine::get().runFrame(0.04);
  EXPECT_EQ(journal(), (std::vector<std::string>{"switch.Fixed", "physics", "switch.Fixed", "late.Fixed", "physics",
                                                 "late.Update"}));
}

}  // namespace

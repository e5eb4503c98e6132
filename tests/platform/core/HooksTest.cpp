#include "platform/core/Hooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "support/ProcessFixture.h"

namespace {

TEST(Hooks, ACallbackRunsUntilItsHandleGoes) {
  HookList<int> list;
  std::vector<std::string> ran;
  Hook a = list.add([&](int v) { ran.push_back("a" + std::to_string(v)); });
  {
    Hook b = list.add([&](int v) { ran.push_back("b" + std::to_string(v)); });
    list.run(1);
  }
  list.run(2);
  a.reset();
  list.run(3);
  EXPECT_EQ(ran, (std::vector<std::string>{"a1", "b1", "a2"}));
  EXPECT_TRUE(list.empty());
}

TEST(Hooks, AMovedHandleKeepsItsCallbackAndTheOldOneRemovesNothing) {
  HookList<> list;
  int runs = 0;
  Hook moved;
  {
    Hook first = list.add([&] { ++runs; });
    moved = std::move(first);
  }  // `first` goes here, empty: the callback stays
  list.run();
  EXPECT_EQ(runs, 1);
  Hook other = list.add([&] { runs += 10; });
  moved = std::move(other);  // assigning over a handle removes what it held
  list.run();
  EXPECT_EQ(runs, 11);
  EXPECT_EQ(list.size(), 1u);
}

TEST(Hooks, AHandleThatOutlivesItsListDoesNothing) {
  Hook h;
  {
    HookList<> list;
    h = list.add([] {});
  }
  h.reset();  // no list to take it off: must not touch freed memory (the sanitizer build tells)
  EXPECT_FALSE(h);
}

// Callbacks that change the list while it runs.
TEST(Hooks, ChangesWhileRunning) {
  HookList<> list;
  std::vector<std::string> ran;
  std::optional<Hook> a, b, c, late;
  a = list.add([&] {
    ran.push_back("a");
    b.reset();  // removes one not yet run: it is skipped
    if (!late) late = list.add([&] { ran.push_back("late"); });  // waits for the next run
  });
  b = list.add([&] { ran.push_back("b"); });
  c = list.add([&] {
    ran.push_back("c");
    c.reset();  // removes itself while it runs
  });
  list.run();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "c"}));
  ran.clear();
  list.run();
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "late"}));
}

TEST(Hooks, ACallbackMayDestroyTheListItRunsFrom) {
  auto owner = std::make_unique<HookList<>>();
  int after = 0;
  Hook first = owner->add([&] { owner.reset(); });
  Hook second = owner->add([&] { ++after; });
  owner->run();
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(after, 1) << "the run that was under way finishes on its own copy";
}

TEST(Hooks, ACopiedMemberHookStartsWithoutTheCallback) {
  HookList<> list;
  int runs = 0;
  struct Holder {
    MemberHook hook;
  } a;
  a.hook = list.add([&] { ++runs; });
  Holder b = a;
  EXPECT_FALSE(b.hook);
  b = Holder{};  // the copy goes: the original's callback stays
  list.run();
  EXPECT_EQ(runs, 1);
  a = b;  // assigning a copy over it keeps what it holds too
  list.run();
  EXPECT_EQ(runs, 2);
}

// The engine's phases and the physics world's steps hand out the same handles.
class EngineHooks : public ProcessFixture {};

TEST_F(EngineHooks, APhaseHookRunsUntilItsHandleGoesEvenWhenRemovedDuringTheFrame) {
  Engine& e = Engine::get();
  std::vector<std::string> ran;
  std::optional<Hook> first, second, self;
  first = e.addPhaseHook(FramePhase::Render, [&](double) {
    ran.push_back("first");
    second.reset();  // taken off before its turn in this frame: skipped
  });
  second = e.addPhaseHook(FramePhase::Render, [&](double) { ran.push_back("second"); });
  self = e.addPhaseHook(FramePhase::Audio, [&](double) {
    ran.push_back("self");
    self.reset();
  });
  e.runFrame(0.02);
  e.runFrame(0.02);
  first.reset();
  e.runFrame(0.02);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "self", "first"}));
}

TEST_F(EngineHooks, HandlesOfAGoneEngineDoNothing) {
  int runs = 0;
  Hook phase = Engine::get().addPhaseHook(FramePhase::Input, [&](double) { ++runs; });
  Hook quit = Engine::get().addQuitHook([&] { ++runs; });
  Engine::reset();  // a fresh process state starts with no hooks
  Engine::get().runFrame(0.02);
  Engine::get().shutdown();
  phase.reset();
  quit.reset();
  EXPECT_EQ(runs, 0);
}

TEST_F(EngineHooks, StepHooksRunAroundEachStepUntilTheirHandlesGo) {
  auto world = PhysicsWorld::get();
  std::vector<std::string> ran;
  std::optional<Hook> after;
  Hook before = world->addStepHook([&](float dt) {
    ran.push_back("before " + std::to_string(world->stepCount()));
    EXPECT_FLOAT_EQ(dt, 0.02f);
  });
  after = world->addStepHook(
      [&](float) {
        ran.push_back("after " + std::to_string(world->stepCount()));
        after.reset();  // removes itself during the step
      },
      PhysicsWorld::Stage::AfterStep);
  Engine::get().runFrame(0.04);  // two fixed steps
  before.reset();
  Engine::get().runFrame(0.04);
  EXPECT_EQ(ran, (std::vector<std::string>{"before 0", "after 1", "before 1"}));
  EXPECT_EQ(world->stepCount(), 4);
}

}  // namespace

#include "platform/core/Hooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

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

}  // namespace

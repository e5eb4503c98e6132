// The process-wide list of live components of one kind: the newest last, destroyed ones
// dropping out, and a process reset starting it empty.
#include <gtest/gtest.h>

#include "TestBehaviours.h"
#include "platform/core/LiveList.h"
#include "support/ProcessFixture.h"

namespace {

class LiveListTest : public ProcessFixture {
 protected:
  LiveList<Recorder>& list = LiveList<Recorder>::get();
  Recorder* make(const std::string& label) {
    auto* r = GameObject::Create(label)->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
  static std::vector<std::string> labels(const std::vector<Recorder*>& rs) {
    std::vector<std::string> out;
    for (auto* r : rs) out.push_back(r->label);
    return out;
  }
};

TEST_F(LiveListTest, TheNewestIsLastAndAddingAgainMakesItTheNewest) {
  Recorder *a = make("a"), *b = make("b"), *c = make("c");
  list.add(a);
  list.add(b);
  list.add(c);
  list.add(a);  // once only, and now the newest
  EXPECT_EQ(labels(list.all()), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(list.newest([](const Recorder&) { return true; }), a);
  EXPECT_EQ(list.newest([](const Recorder& r) { return r.label != "a"; }), c);
  EXPECT_EQ(list.newest([](const Recorder&) { return false; }), nullptr);
  list.remove(c);
  EXPECT_FALSE(list.contains(c));
  EXPECT_EQ(labels(list.all()), (std::vector<std::string>{"b", "a"}));
}

TEST_F(LiveListTest, ADestroyedComponentDropsOut) {
  Recorder *a = make("a"), *b = make("b");
  list.add(a);
  list.add(b);
  Object::Destroy(&b->gameObject());
  Engine::get().runFrame(1.0 / 60);
  EXPECT_EQ(labels(list.all()), (std::vector<std::string>{"a"}));
  EXPECT_EQ(list.newest([](const Recorder&) { return true; }), a);
}

TEST_F(LiveListTest, AProcessResetEmptiesIt) {
  list.add(make("a"));
  ProcessState::resetAll();
  EXPECT_TRUE(list.all().empty());
}

// A list made for the first time while the process resets (a component taking itself off
// one that was never used) registers its own reset during the others.
TEST(ProcessStateTest, AResetMayRegisterAnother) {
  static int added = 0, ran = 0;
  added = ran = 0;
  ProcessState::add([] {
    if (added++ == 0)
      for (int i = 0; i < 64; ++i) ProcessState::add([] { ++ran; });  // enough to move the table
  });
  ProcessState::resetAll();
  EXPECT_EQ(ran, 64) << "the resets registered during the reset ran in it";
}

}  // namespace

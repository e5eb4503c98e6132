/*
 * Steps the engine one frame at a time and checks when behaviours get their hooks. Recorder
 * components write "label.Hook" entries into one shared journal, and each test builds objects,
 * runs frames and compares the journal or the state of references. Since the journal is shared, it
 * is cleared in SetUp() and again wherever a test wants to leave out earlier hooks.
 */
#include <gtest/gtest.h>

#include "TestBehaviours.h"
#include "platform/core/Registry.h"
#include "support/ProcessFixture.h"

namespace {

class LifecycleTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    Recorder::journal().clear();
  }
  void frame() { Engine::get().runFrame(1.0 / 60); }
  Recorder* rec(GameObject* go, const std::string& label) {
    auto* r = go->AddComponent<Recorder>();
    r->label = label;
    return r;
  }
};

TEST_F(LifecycleTest, StartThenFirstFocusBeforeFirstUpdate) {
  GameObject* a = GameObject::Create("A");
  rec(a, "a");
  // A component added to a live object wakes at once (the label is set afterwards).
  Recorder::journal().clear();
  frame();
  EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"a.Start", "a.Focus(true)", "a.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstShown) {
  GameObject* a = GameObject::Create("A");
  a->SetActive(false);
  // The object is hidden, so adding the component does not wake it and the label is in place
  // before its first hook.
  rec(a, "a")->label = "a";
  frame();
  EXPECT_TRUE(Recorder::journal().empty());
  a->SetActive(true);
  EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  frame();
  EXPECT_EQ(Recorder::journal().back(), "a.Update");
}

class Activator : public Behaviour {
 public:
  Ref<GameObject> other;
  void Start() override { Recorder::journal().push_back("activator.Start"); other->SetActive(true); }
};

// B wakes inside the Activator's Start, through SetActive(true), and then still gets its own Start
// and first focus before the frame's updates begin.
TEST_F(LifecycleTest, ObjectActivatedDuringStartStartsInSameFrameBeforeUpdates) {
  GameObject* b = GameObject::Create("B");
  b->SetActive(false);
  rec(b, "b")->label = "b";
  GameObject* a = GameObject::Create("A");
  auto* act = a->AddComponent<Activator>();
  act->other.reset(b);
  frame();
  std::vector<std::string> want{"activator.Start", "b.Awake", "b.OnEnable", "b.Start", "b.Focus(true)", "b.Update"};
  EXPECT_EQ(Recorder::journal(), want);
}

TEST_F(LifecycleTest, DestroyIsDeferredAndRefsTurnFalse) {
  GameObject* a = GameObject::Create("A");
  Ref<GameObject> ref(a);
  Object::Destroy(a);
  // Destroy() only marks the object, so the reference holds until the frame has run.
  EXPECT_TRUE(ref);
  frame();
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, HiddenParentHidesChildAndStopsUpdates) {
  GameObject* p = GameObject::Create("P");
  GameObject* c = GameObject::Create("C", p);
  rec(c, "c")->label = "c";
  frame();
  Recorder::journal().clear();
  p->SetActive(false);
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());
  frame();
  // A single entry shows both that the child was told of its parent's hiding and that the
  // following frame gave it no Update.
  EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"c.OnDisable"}));
}

}  // namespace

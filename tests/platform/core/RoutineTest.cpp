/*
 * Checks how coroutines and delayed calls by name advance with the engine's frames. Each test
 * starts them on a Waiter, runs a counted number of frames, normally 1/60 s long, and reads the
 * counters the Waiter kept. Both kinds of timer run on scaled time, so a wait turns into an exact
 * number of frames. The later tests cover the order within a frame and what happens when calls are
 * cancelled, repeated or due together.
 */
#include <gtest/gtest.h>

#include "TestBehaviours.h"
#include "platform/core/Registry.h"
#include "support/ProcessFixture.h"

namespace {

// Counts how far its routines got, and offers a delayed call by name.
class Waiter : public Behaviour {
 public:
  static void Register(TypeBuilder<Waiter>& t);
  int reached = 0;
  int64_t resumedFrame = -1;
  int pings = 0;
  // Static, so the count can still be read after the Waiter itself has been destroyed.
  static inline int totalPings = 0;
  static inline std::vector<const Waiter*> pingOrder;
  Routine WaitThenMark(double seconds) {
    reached = 1;
    co_await WaitForSeconds{seconds};
    reached = 2;
    resumedFrame = Time::frameCount();
  }
  Routine TwoFrames() {
    co_await NextFrame{};
    ++reached;
    co_await NextFrame{};
    ++reached;
  }
  Routine Outer() {
    reached = 10;
    co_await WaitThenMark(1.0);
    // The inner routine overwrites reached with 1 and then 2 before this line runs, so the end
    // value is 102 and not 110.
    reached += 100;
  }
  void Ping() {
    ++pings;
    ++totalPings;
    pingOrder.push_back(this);
  }
  void Say(std::string) { ++pings; }
  // Never ends by itself; it would hang the frame if a wait of zero seconds could resume again
  // within the same frame.
  Routine EveryFrameByZeroWaits() {
    for (;;) {
      co_await WaitForSeconds{0};
      ++reached;
    }
  }
  Routine PingSoonAfter(double seconds) {
    co_await WaitForSeconds{seconds};
    // Keeps the number of the frame it resumed in, so a test can tell that the call it asks for
    // next ran in that same frame.
    reached = static_cast<int>(Time::frameCount());
    Invoke("Ping", 0);
  }
};

void Waiter::Register(TypeBuilder<Waiter>& t) {
  t.method("Ping", &Waiter::Ping);
  // A second name for the same method, so that two calls on one Waiter can be told apart by name
  // while both count as pings.
  t.method("Pong", &Waiter::Ping);
  t.method("Say", &Waiter::Say);
}
const TypeRegistration<Waiter> reg("TestWaiter");

class RoutineTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    go = GameObject::Create("W");
    w = go->AddComponent<Waiter>();
  }
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) Engine::get().runFrame(dt);
  }
  GameObject* go = nullptr;
  Waiter* w = nullptr;
};

TEST_F(RoutineTest, FirstSegmentRunsAtOnce) {
  w->StartCoroutine(w->WaitThenMark(1.0));
  EXPECT_EQ(w->reached, 1);
}

struct ScaleCase {
  float scale;
  double wait;
  int framesUntilResume;  // -1: never within the frames run
};

TEST_F(RoutineTest, WaitsRunOnScaledTime) {
  // The frame count is wait / scale * 60: 7 s at scale 1 is 420 frames, and 0.02 s at scale 0.002
  // takes 10 s of real time, which is 600 frames. At scale 0 the wait never ends.
  const ScaleCase cases[] = {{1.0f, 7.0, 420}, {1.0f, 0.5, 30}, {0.0f, 1.0, -1}, {0.002f, 0.02, 600}};
  for (const auto& c : cases) {
    // Gives each case a new Waiter, so reached and resumedFrame do not carry over from the case
    // before.
    SetUp();
    Time::setTimeScale(c.scale);
    w->StartCoroutine(w->WaitThenMark(c.wait));
    int64_t start = Time::frameCount();
    // Runs five frames beyond the expected one, so a late resume shows up as a wrong number; the
    // case that must never resume gets 700 frames.
    frames(c.framesUntilResume > 0 ? c.framesUntilResume + 5 : 700);
    if (c.framesUntilResume < 0) {
      EXPECT_EQ(w->reached, 1) << "scale " << c.scale;
    } else {
      EXPECT_EQ(w->resumedFrame - start, c.framesUntilResume) << "scale " << c.scale << " wait " << c.wait;
    }
  }
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  w->StartCoroutine(w->TwoFrames());
  // The first segment stops at its first NextFrame before it counts anything.
  EXPECT_EQ(w->reached, 0);
  frames(1);
  EXPECT_EQ(w->reached, 1);
  frames(1);
  EXPECT_EQ(w->reached, 2);
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
  w->StartCoroutine(w->Outer());
  EXPECT_EQ(w->reached, 1);
  // The inner wait of 1 s takes 60 frames, and one more is allowed for.
  frames(61);
  EXPECT_EQ(w->reached, 102);
  EXPECT_EQ(w->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, StopAllCoroutinesAndDeactivationEndRoutines) {
  w->StartCoroutine(w->WaitThenMark(0.1));
  w->StopAllCoroutines();
  frames(20);
  EXPECT_EQ(w->reached, 1);

  w->reached = 0;
  w->StartCoroutine(w->WaitThenMark(0.1));
  go->SetActive(false);
  // Showing the object again must not revive the routine, so reached stays at 1 even though 20
  // frames are well past 0.1 s.
  go->SetActive(true);
  frames(20);
  EXPECT_EQ(w->reached, 1);
}

TEST_F(RoutineTest, DelayedCallsSurviveDeactivationAndDieWithDestruction) {
  w->Invoke("Ping", 0.5f);
  EXPECT_TRUE(w->IsInvoking("Ping"));
  go->SetActive(false);
  // 0.5 s is 30 frames; the call fires although its object stays hidden throughout.
  frames(31);
  EXPECT_EQ(w->pings, 1);
  EXPECT_FALSE(w->IsInvoking("Ping"));

  // The static total is used from here on because w goes away with its object.
  Waiter::totalPings = 0;
  w->Invoke("Ping", 0.5f);
  Object::Destroy(go);
  frames(40);
  EXPECT_EQ(Waiter::totalPings, 0);
}

TEST_F(RoutineTest, CancelInvokeAndTimeScaleZero) {
  w->Invoke("Ping", 0.1f);
  w->CancelInvoke("Ping");
  frames(20);
  EXPECT_EQ(w->pings, 0);
  Time::setTimeScale(0);
  w->Invoke("Ping", 0.1f);
  frames(100);
  EXPECT_EQ(w->pings, 0);
  Time::setTimeScale(1);
  // With the clock stopped the call stayed pending with its full 0.1 s to go; seven frames make
  // about 0.117 s, just past it.
  frames(7);
  EXPECT_EQ(w->pings, 1);
}

// A routine produced by one behaviour but run on another outlives the producer's object.
TEST_F(RoutineTest, RoutineOutlivesTheObjectThatProducedIt) {
  GameObject* other = GameObject::Create("Producer");
  auto* producer = other->AddComponent<Waiter>();
  w->StartCoroutine(producer->WaitThenMark(0.5));
  Ref<Waiter> ref(producer);
  Object::Destroy(other);
  frames(2);
  EXPECT_FALSE(ref);
  frames(40);  // the routine writes into the destroyed producer's memory: valid under ASan
  EXPECT_EQ(w->runningRoutineCount(), 0);
}

TEST_F(RoutineTest, ScaledFrameIsCappedAfterAHitch) {
  frames(1, 5.0);
  // Only the scaled step is cut, to a third of a second; unscaled and real time keep the full 5 s.
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0, 1e-6);
}

}  // namespace

namespace {

// Waits and delayed calls share one timer queue; these pin down the order it keeps.
TEST_F(RoutineTest, ZeroSecondWaitsResumeOncePerFrame) {
  w->StartCoroutine(w->EveryFrameByZeroWaits());
  frames(10);
  EXPECT_EQ(w->reached, 10);
}

TEST_F(RoutineTest, DelayedCallAskedForByARoutineRunsInTheSameFrame) {
  w->StartCoroutine(w->PingSoonAfter(0.5));
  // 29 frames come to about 0.483 s, short of the 0.5 s wait, and the 30th reaches it.
  frames(29);
  EXPECT_EQ(w->pings, 0);
  frames(1);
  EXPECT_EQ(w->reached, 30);
  EXPECT_EQ(w->pings, 1) << "routines come before delayed calls in a frame";
}

TEST_F(RoutineTest, RepeatingCallThatFallsBehindFiresOncePerFrame) {
  w->InvokeRepeating("Ping", 0.1f, 0.1f);
  frames(1, 1.0 / 3);  // three periods due at once
  EXPECT_EQ(w->pings, 1);
  frames(2, 0.001);  // catches up one call a frame
  EXPECT_EQ(w->pings, 3);
  // The clock is at about 0.336 s here and the next period ends at 0.4 s, so nothing is due.
  frames(1, 0.001);
  EXPECT_EQ(w->pings, 3);
}

TEST_F(RoutineTest, CancelledCallIsNotFiredByItsOldTimer) {
  w->Invoke("Ping", 0.1f);
  w->CancelInvoke("Ping");
  w->Invoke("Pong", 1.0f);  // may take the cancelled call's place
  EXPECT_FALSE(w->IsInvoking("Ping"));
  EXPECT_TRUE(w->IsInvoking("Pong"));
  // Half a second is well past the cancelled call's 0.1 s, so a ping here would mean the old timer
  // had fired the new call. The 31 frames after it bring the total to 61, just past Pong's 1 s.
  frames(30);
  EXPECT_EQ(w->pings, 0);
  frames(31);
  EXPECT_EQ(w->pings, 1);
  EXPECT_FALSE(w->IsInvoking("Pong"));
}

TEST_F(RoutineTest, CallsDueTogetherRunInTheOrderTheyWereAskedFor) {
  auto* other = GameObject::Create("Other")->AddComponent<Waiter>();
  Waiter::pingOrder.clear();
  w->Invoke("Ping", 0.2f);
  other->Invoke("Ping", 0.1f);
  other->Invoke("Pong", 0.2f);
  frames(1, 0.1);
  EXPECT_EQ(Waiter::pingOrder, (std::vector<const Waiter*>{other}));
  frames(1, 0.1);
  // Both calls left are due at 0.2 s, and w asked first. The call due at 0.1 s ran a frame earlier
  // although it was asked for second.
  EXPECT_EQ(Waiter::pingOrder, (std::vector<const Waiter*>{other, w, other}));
}

// A delayed call has no argument to give: an operation that needs one is refused aloud.
TEST_F(RoutineTest, DelayedCallToAnOperationThatNeedsAnArgumentIsReported) {
  w->Invoke("Say", 0);
  frames(1);
  EXPECT_EQ(w->pings, 0);
  bool reported = false;
  // rfind() with position 0 matches only at the start, so this looks for a log entry that begins
  // with the type and method name.
  for (auto& e : Log::get().entries()) reported = reported || e.text.rfind("Invoke TestWaiter.Say: ", 0) == 0;
  EXPECT_TRUE(reported);
}

}  // namespace

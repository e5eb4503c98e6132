#pragma once
// Timed work of behaviours: routines (C++20 coroutines) and delayed calls by name.
// Timed waits and delayed calls share one timer heap on scaled time (real-time waits have
// their own heap on the real clock); next-frame waits and wait-until predicates are lists.
// Nothing waiting costs anything until it is due, and a steady frame allocates nothing.
//
// Frame phases (see Engine.h): runRoutines() is step 8, runInvokes() step 9. Work scheduled
// during a phase never runs in that same phase: it is due in the next frame at the earliest,
// except that a delayed call scheduled by a routine can run in the same frame's step 9.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class Clock;
struct MethodInfo;

struct RoutineState {
  Routine::Handle root;
  std::coroutine_handle<> current;
  Behaviour* owner = nullptr;
  uint32_t generation = 0;
  bool dead = true;
  bool running = false;
  std::function<bool()> until;  // WaitUntil predicate
};

class Scheduler {
 public:
  explicit Scheduler(const Clock& clock);
  Scheduler(const Scheduler&) = delete;
  // Destroys the frames of routines still waiting (a frame may hold its object alive).
  void destroyAllRoutines();

  // --- routines ---
  void start(Behaviour& owner, Routine r);
  void stop(Behaviour& owner);
  void waitSeconds(std::coroutine_handle<> h, double seconds, bool realtime);
  void waitNextFrame(std::coroutine_handle<> h);
  void waitUntil(std::coroutine_handle<> h, std::function<bool()> predicate);
  void runRoutines();

  // --- delayed calls (kept while the object is inactive, ended when it is destroyed) ---
  void invoke(Behaviour& b, const std::string& method, double delay, double repeat);
  void cancelInvoke(const Behaviour& b, const std::string* method);  // null: every call of b
  [[nodiscard]] bool isInvoking(const Behaviour& b, const std::string& method) const;
  void runInvokes();

 private:
  // A timer is a routine's wait (routine set) or a delayed call (call >= 0). Stale
  // timers (their routine ended, their call was cancelled) are dropped when they come up.
  struct Timer {
    double due;
    uint64_t seq;
    RoutineState* routine;
    int call;
    uint32_t generation;
    bool operator>(const Timer& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };
  struct Waiter {
    RoutineState* state;
    uint32_t generation;
    int64_t frame;
  };
  struct Call {
    Ref<Behaviour> target;
    const Behaviour* owner = nullptr;
    std::string method;
    const MethodInfo* info = nullptr;
    double repeat = 0;
    uint32_t generation = 0;
    bool live = false;
  };

  void push(std::vector<Timer>& heap, const Timer& t);
  // Pops the timers of heap due by now, in (due, order scheduled) order. fire gets those
  // scheduled up to seqLimit and returns false for a timer it leaves for later.
  template <class Fire>
  void drain(std::vector<Timer>& heap, double now, uint64_t seqLimit, Fire&& fire);
  void resume(RoutineState* s);
  void finish(RoutineState* s);
  bool stale(const Timer& t) const;
  void fireCall(const Timer& t);
  void endCall(int call);
  RoutineState* current(std::coroutine_handle<> h);

  const Clock& clock_;
  std::vector<Timer> scaled_, realtime_, later_;
  std::vector<Waiter> nextFrame_, nextFrameSwap_, until_, untilSwap_;
  std::vector<std::unique_ptr<RoutineState>> routinePool_;
  std::vector<RoutineState*> freeRoutines_;
  std::vector<Call> calls_;
  std::vector<int> freeCalls_;
  RoutineState* current_ = nullptr;
  uint64_t seq_ = 0;
};

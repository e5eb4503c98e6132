/*
 * Runs coroutine waits and delayed method calls against the clock. Timed waits and calls become
 * Timer entries in heaps; frame and predicate waits sit in plain lists that runRoutines scans.
 * Both passes, runRoutines and runInvokes, drain the scaled heap, each handing back the entries
 * that belong to the other. Routine states and call slots are reused, so an entry carries the
 * generation it was made under and is dropped once that no longer matches.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Clock.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

Scheduler::Scheduler(const Clock& clock) : clock_(clock) {
  scaled_.reserve(1024);
  realtime_.reserve(64);
  later_.reserve(64);
}

void Scheduler::destroyAllRoutines() {
  for (auto& s : routinePool_) {
    if (!s->dead && s->root) s->root.destroy();
    s->dead = true;
  }
}

void Scheduler::push(std::vector<Timer>& heap, const Timer& t) {
  heap.push_back(t);
  // std::greater puts the smallest timer in front, so drain can stop at the first one that isn't
  // due.
  std::push_heap(heap.begin(), heap.end(), std::greater<>());
}

// Entries that fire refuses, or that were queued after seqLimit, are parked in later_ until the
// loop ends; pushed back at once, they would still be due and the loop would not finish. The
// parking list is shared, so fire must not start another drain.
template <class Fire>
void Scheduler::drain(std::vector<Timer>& heap, double now, uint64_t seqLimit, Fire&& fire) {
  later_.clear();
  while (!heap.empty() && Clock::reached(now, heap.front().due)) {
    std::pop_heap(heap.begin(), heap.end(), std::greater<>());
    Timer t = heap.back();
    heap.pop_back();
    if (stale(t)) continue;
    if (t.seq > seqLimit || !fire(t)) later_.push_back(t);
  }
  for (const Timer& t : later_) push(heap, t);
  later_.clear();
}

// destroyAllRoutines sets dead without changing the generation, hence both tests.
bool Scheduler::stale(const Timer& t) const {
  if (t.routine) return t.routine->generation != t.generation || t.routine->dead;
  return !calls_[t.call].live || calls_[t.call].generation != t.generation;
}

// ---------------------------------------------------------------- routines

void Routine::promise_type::unhandled_exception() {
  // The exception stops here: the routine then counts as finished, and one awaiting it carries on.
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Debug::LogError("Routine failed with an unknown exception");
  }
}

void WaitForSeconds::await_suspend(std::coroutine_handle<> h) const {
  Engine::get().scheduler().waitSeconds(h, seconds, false);
}
void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<> h) const {
  Engine::get().scheduler().waitSeconds(h, seconds, true);
}
void NextFrame::await_suspend(std::coroutine_handle<> h) const { Engine::get().scheduler().waitNextFrame(h); }
void WaitUntil::await_suspend(std::coroutine_handle<> h) const { Engine::get().scheduler().waitUntil(h, predicate); }

void Scheduler::start(Behaviour& owner, Routine r) {
  if (!r.valid()) return;
  if (owner.isDestroyed() || !owner.gameObjectPtr() || !owner.gameObject().activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" +
                    (owner.gameObjectPtr() ? owner.name() : std::string("?")) + "' is inactive!");
    return;
  }
  RoutineState* s;
  if (!freeRoutines_.empty()) {
    s = freeRoutines_.back();
    freeRoutines_.pop_back();
  } else {
    routinePool_.push_back(std::make_unique<RoutineState>());
    s = routinePool_.back().get();
  }
  s->root = r.release();
  s->current = s->root;
  s->owner = &owner;
  s->dead = false;
  ++s->generation;
  // Listed before the first resume, which runs the body up to its first wait, so that stop can
  // already find it.
  owner.routines_.push_back(s);
  resume(s);
}

void Scheduler::resume(RoutineState* s) {
  // A running routine may start another, so the previous one is restored afterwards.
  RoutineState* prev = current_;
  current_ = s;
  s->running = true;
  s->current.resume();
  s->running = false;
  current_ = prev;
  if (s->dead || s->root.done()) finish(s);
}

void Scheduler::finish(RoutineState* s) {
  // A coroutine frame can't be destroyed while it executes; resume calls finish again after it
  // suspends.
  if (s->running) {  // ended from inside: destroyed once it suspends
    s->dead = true;
    return;
  }
  if (s->owner) {
    auto& list = s->owner->routines_;
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
  }
  if (s->root) s->root.destroy();
  s->root = {};
  s->current = {};
  s->owner = nullptr;
  s->until = nullptr;
  s->dead = true;
  // Makes waits still queued for this state stale before it is reused.
  ++s->generation;
  freeRoutines_.push_back(s);
}

void Scheduler::stop(Behaviour& owner) {
  size_t i = 0;
  while (i < owner.routines_.size()) {
    RoutineState* s = owner.routines_[i];
    if (s->running) {  // the routine asking: it ends once it suspends
      s->dead = true;
      ++i;
      continue;
    }
    // The index stays put because the list shrinks. With A, B, C and B running, A goes, B is
    // marked and passed over, then C goes.
    finish(s);  // takes it off the list
  }
}

RoutineState* Scheduler::current(std::coroutine_handle<> h) {
  if (!current_) throw std::logic_error("a wait was awaited outside a routine started with StartCoroutine");
  // The waiting handle may belong to a nested routine; resume must continue that one, not the
  // root.
  current_->current = h;
  return current_;
}

void Scheduler::waitSeconds(std::coroutine_handle<> h, double seconds, bool realtime) {
  RoutineState* s = current(h);
  double now = realtime ? clock_.realtimeSinceStartup() : clock_.time();
  push(realtime ? realtime_ : scaled_, Timer{now + seconds, ++seq_, s, -1, s->generation});
}

void Scheduler::waitNextFrame(std::coroutine_handle<> h) {
  RoutineState* s = current(h);
  nextFrame_.push_back({s, s->generation, clock_.frameCount()});
}

void Scheduler::waitUntil(std::coroutine_handle<> h, std::function<bool()> predicate) {
  RoutineState* s = current(h);
  s->until = std::move(predicate);
  until_.push_back({s, s->generation, clock_.frameCount()});
}

void Scheduler::runRoutines() {
  // A woken routine that waits zero seconds gets a number above this limit and sleeps until the
  // next pass instead of looping here.
  const uint64_t limit = seq_;
  auto wake = [this](const Timer& t) {
    if (!t.routine) return false;  // a delayed call: step 9's
    resume(t.routine);
    return true;
  };
  drain(scaled_, clock_.time(), limit, wake);
  drain(realtime_, clock_.realtimeSinceStartup(), limit, wake);

  const int64_t frame = clock_.frameCount();
  nextFrameSwap_.clear();
  // Resumed routines add new waits to nextFrame_, so the loop walks a separate list.
  nextFrameSwap_.swap(nextFrame_);
  for (auto& w : nextFrameSwap_) {
    if (w.frame >= frame) { nextFrame_.push_back(w); continue; }
    if (w.state->generation != w.generation || w.state->dead) continue;
    resume(w.state);
  }
  untilSwap_.clear();
  untilSwap_.swap(until_);
  for (auto& w : untilSwap_) {
    if (w.state->generation != w.generation || w.state->dead) continue;
    if (w.frame >= frame || !w.state->until()) { until_.push_back(w); continue; }
    // Cleared before resuming, since the routine may set a new predicate at its next wait.
    w.state->until = nullptr;
    resume(w.state);
  }
}

// ---------------------------------------------------------------- delayed calls

void Scheduler::invoke(Behaviour& b, const std::string& method, double delay, double repeat) {
  const MethodInfo* info = Registry::get().findMethod(b, method);
  if (!info) {
    Debug::LogError("Trying to Invoke method: " + std::string(b.typeName()) + "." + method +
                    " couldn't be called: no such public method is registered.");
    return;
  }
  int slot;
  if (!freeCalls_.empty()) {
    slot = freeCalls_.back();
    freeCalls_.pop_back();
  } else {
    slot = static_cast<int>(calls_.size());
    calls_.emplace_back();
  }
  Call& c = calls_[slot];
  c.target = Ref<Behaviour>(&b);
  c.owner = &b;
  c.method = method;
  c.info = info;
  c.repeat = repeat;
  c.live = true;
  // The slot's current generation keeps timers from its earlier use stale.
  push(scaled_, Timer{clock_.time() + delay, ++seq_, nullptr, slot, c.generation});
}

void Scheduler::endCall(int call) {
  Call& c = calls_[call];
  c.live = false;
  c.target = {};
  c.owner = nullptr;
  // The timer stays in the heap and is discarded when it comes due.
  ++c.generation;
  freeCalls_.push_back(call);
}

void Scheduler::cancelInvoke(const Behaviour& b, const std::string* method) {
  for (size_t i = 0; i < calls_.size(); ++i)
    if (calls_[i].live && calls_[i].owner == &b && (!method || calls_[i].method == *method)) endCall(static_cast<int>(i));
}

bool Scheduler::isInvoking(const Behaviour& b, const std::string& method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.live && c.owner == &b && c.method == method; });
}

void Scheduler::fireCall(const Timer& t) {
  Call& c = calls_[t.call];
  Behaviour* target = c.target.get();
  const MethodInfo* info = c.info;
  // Rescheduled or released before the method runs, so the method can cancel its own repetition.
  // The next time counts from the due time, not from now: due 1.0 with repeat 0.5 gives 1.5 even
  // when fired at 1.2.
  if (target && c.repeat > 0) push(scaled_, Timer{t.due + c.repeat, ++seq_, nullptr, t.call, t.generation});
  else endCall(t.call);
  if (!target) return;
  // A delayed call passes no argument: an operation that needs one says so instead of
  // silently not running.
  if (std::string err = info->invoke(*target, {}); !err.empty())
    Debug::LogError("Invoke " + std::string(target->typeName()) + "." + info->name + ": " + err);
}

void Scheduler::runInvokes() {
  // Passing the present seq_ limits an overdue repeating call to one firing per pass.
  drain(scaled_, clock_.time(), seq_, [this](const Timer& t) {
    if (t.routine) return false;  // a routine's wait that came due during step 8
    fireCall(t);
    return true;
  });
}

#pragma once
// Resumable routines as C++20 coroutines:
//   Routine Fade() { co_await WaitForSeconds{2}; panel->SetActive(false); }
//   StartCoroutine(Fade());
// A routine can await another routine (co_await Other()), which runs to its end first.
// A member routine keeps its object's memory alive while it runs, so a routine may
// outlive the scene of the object that produced it; Refs to that object still test false.
#include <coroutine>
#include <functional>
#include <memory>

class Object;
struct RoutineState;

class Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // the routine awaiting this one
    std::shared_ptr<Object> keepAlive;     // the object whose method produced this routine
    promise_type() = default;
    template <class Self, class... Args>
    explicit promise_type(Self& self, Args&&...) {
      if constexpr (std::is_base_of_v<Object, std::remove_cvref_t<Self>>) keepAlive = self.weak_from_this().lock();
    }
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto c = h.promise().continuation;
        return c ? c : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { reset(); h_ = o.h_; o.h_ = {}; }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle release() { auto h = h_; h_ = {}; return h; }
  bool valid() const { return static_cast<bool>(h_); }

  // Awaiting a routine runs it as part of the awaiting one.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
    h_.promise().continuation = awaiting;
    return h_;
  }
  void await_resume() const noexcept {}

 private:
  void reset() { if (h_) { h_.destroy(); h_ = {}; } }
  Handle h_;
};

// Wait types. Each suspends the running routine and registers it with the engine.
struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
// Real-time wait (unscaled clock).
struct WaitForSecondsRealtime {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(std::coroutine_handle<> h) const;
  void await_resume() const noexcept {}
};

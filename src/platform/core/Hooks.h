#pragma once
// Callbacks added to a list and taken off by a handle: a Hook removes its callback when it
// is destroyed or reset, so whoever keeps the handle (a component, a window) decides how
// long the callback lives, and a handle that outlives its list does nothing. The one way
// anything joins a list of callbacks: the engine's frame phases, the physics steps, the
// settings' watchers and the ad outcomes all hand out Hooks.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class Hook {
 public:
  Hook() = default;
  explicit Hook(std::function<void()> remove) : remove_(std::move(remove)) {}
  Hook(Hook&& o) noexcept : remove_(std::exchange(o.remove_, {})) {}
  Hook& operator=(Hook&& o) noexcept {
    if (this != &o) {
      reset();
      remove_ = std::exchange(o.remove_, {});
    }
    return *this;
  }
  Hook(const Hook&) = delete;
  Hook& operator=(const Hook&) = delete;
  ~Hook() { reset(); }
  // Takes the callback off now.
  void reset() {
    if (auto r = std::exchange(remove_, {})) r();
  }
  explicit operator bool() const { return static_cast<bool>(remove_); }

 private:
  std::function<void()> remove_;
};

// A Hook held by a copyable object (a component copied with its object): the copy starts
// without the callback, and adds its own when it needs one.
class MemberHook : public Hook {
 public:
  MemberHook() = default;
  MemberHook(const MemberHook&) : Hook() {}
  MemberHook& operator=(const MemberHook&) { return *this; }
  MemberHook& operator=(Hook&& h) noexcept {
    Hook::operator=(std::move(h));
    return *this;
  }
};

template <class... Args>
class HookList {
 public:
  // The callback runs on every run() until the returned handle goes.
  [[nodiscard]] Hook add(std::function<void(Args...)> fn) {
    int id = ++state_->lastId;
    state_->entries.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(fn))});
    return Hook([weak = std::weak_ptr<State>(state_), id] {
      if (auto s = weak.lock()) std::erase_if(s->entries, [id](const Entry& e) { return e.id == id; });
    });
  }
  // Runs the callbacks in the order they were added; one added while they run waits for the
  // next run, one removed while they run is skipped.
  void run(Args... args) const {
    auto s = state_;  // a callback may destroy the list's owner
    const int last = s->lastId;
    int done = 0;  // ids are ascending: the next to run is the first above the last run
    for (;;) {
      auto it = std::upper_bound(s->entries.begin(), s->entries.end(), done,
                                 [](int id, const Entry& e) { return id < e.id; });
      if (it == s->entries.end() || it->id > last) return;
      done = it->id;
      auto fn = it->fn;  // kept alive: the callback may remove itself (no copy of the callable)
      (*fn)(args...);
    }
  }
  bool empty() const { return state_->entries.empty(); }
  size_t size() const { return state_->entries.size(); }

 private:
  struct Entry {
    int id;
    std::shared_ptr<std::function<void(Args...)>> fn;
  };
  struct State {
    std::vector<Entry> entries;
    int lastId = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

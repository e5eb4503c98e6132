#pragma once
// The live components of one kind, for the whole process: each puts itself on the list
// while it counts (enabled, or active in the world) and takes itself off after. The
// newest is last. A destroyed component drops out by itself (the list holds Refs), and a
// process reset empties the list, as a fresh process starts with none.
#include <algorithm>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/ProcessState.h"

template <class T>
class LiveList {
 public:
  // The one list of this kind. Never destroyed: a component may take itself off while
  // static objects are torn down at exit.
  static LiveList& get() {
    static LiveList* list = [] {
      auto* l = new LiveList;
      ProcessState::add([l] { l->items_.clear(); });
      return l;
    }();
    return *list;
  }

  // On the list as its newest (moved there when it was on it already).
  void add(T* item) {
    remove(item);
    items_.emplace_back(item);
  }
  void remove(const T* item) {
    std::erase_if(items_, [item](const Ref<T>& r) { return !r || r.get() == item; });
  }
  bool contains(const T* item) const {
    return std::any_of(items_.begin(), items_.end(), [item](const Ref<T>& r) { return r.get() == item; });
  }
  // The newest live one for which `pred` holds, or nullptr.
  template <class Pred>
  T* newest(Pred pred) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (T* t = it->get(); t && pred(*t)) return t;
    return nullptr;
  }
  // Calls fn on each live one, oldest first, without a copy of the list (fn must not add or
  // remove any).
  template <class Fn>
  void forEach(Fn&& fn) const {
    for (const Ref<T>& r : items_)
      if (T* t = r.get()) fn(*t);
  }
  // The live ones, oldest first.
  std::vector<T*> all() const {
    std::vector<T*> out;
    for (const Ref<T>& r : items_)
      if (T* t = r.get()) out.push_back(t);
    return out;
  }

 private:
  LiveList() = default;
  std::vector<Ref<T>> items_;
};

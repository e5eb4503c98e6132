#pragma once
// Base of everything the engine owns (game objects, components, assets) and the weak
// handle Ref<T> that scripts hold. A Ref tests false once its target is destroyed, even
// while a running routine keeps the target's memory alive.
#include <cstdint>
#include <memory>
#include <string>

class Object : public std::enable_shared_from_this<Object> {
 public:
  Object();
  Object(const Object& other);  // copies get a fresh id and are alive
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  uint64_t instanceId() const { return id_; }
  bool isDestroyed() const { return destroyed_; }
  // Name of the registered type, used in messages ("" when unregistered).
  virtual const char* typeName() const;

  // Deferred to the end of the current frame.
  static void Destroy(Object* obj);

 protected:
  friend class Engine;
  friend class GameObject;
  friend class Lifecycle;
  void markDestroyed() { destroyed_ = true; }

 private:
  uint64_t id_;
  bool destroyed_ = false;
  bool destroyPending_ = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* obj) { reset(obj); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : weak_(other.weakPtr()), raw_(other.rawUnchecked()) {}

  void reset(T* obj = nullptr) {
    raw_ = obj;
    weak_.reset();
    if (obj) {
      auto owner = obj->weak_from_this().lock();
      if (owner) weak_ = std::shared_ptr<T>(owner, obj);
      else raw_ = nullptr;  // only engine-owned objects can be referred to
    }
  }
  // The target, or nullptr when it is absent or destroyed.
  T* get() const {
    if (!raw_ || weak_.expired()) return nullptr;
    return raw_->isDestroyed() ? nullptr : raw_;
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  const std::weak_ptr<T>& weakPtr() const { return weak_; }
  T* rawUnchecked() const { return raw_; }

 private:
  std::weak_ptr<T> weak_;
  T* raw_ = nullptr;
};

#pragma once
// Components live on a GameObject. Behaviour is the base of every script: a component
// with an enabled flag and optional hooks. The engine calls only the hooks a class
// overrides (see HookMask), so ten thousand idle scripts cost almost nothing.
#include <string>
#include <vector>

#include "platform/core/Object.h"

class GameObject;
class Transform;
class Collider;
class Routine;
struct RoutineState;
template <class T> class TypeBuilder;  // core/Registry.h: how a class describes itself

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& o) : Object(o) {}
  GameObject& gameObject() const { return *gameObject_; }
  GameObject* gameObjectPtr() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

  // Engine components (colliders, audio sources ...) learn here when they enter or leave
  // the live world: their object became active or inactive in the hierarchy.
  virtual void onWorldActiveChanged(bool /*active*/) {}
  // A script moved the object (or an ancestor): bodies follow at once.
  virtual void onTransformMoved() {}
  // Called once after the component's fields are set and before any hook.
  virtual void onCreated() {}

 protected:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
};

enum HookBits : unsigned {
  kHookAwake = 1u << 0,
  kHookOnEnable = 1u << 1,
  kHookStart = 1u << 2,
  kHookUpdate = 1u << 3,
  kHookOnDisable = 1u << 4,
  kHookOnDestroy = 1u << 5,
  kHookTriggerEnter = 1u << 6,
  kHookTriggerExit = 1u << 7,
  kHookPause = 1u << 8,
  kHookFocus = 1u << 9,
  kHookIK = 1u << 10,
  kHookQuit = 1u << 11,
  kHookFixedUpdate = 1u << 12,
  kHookAll = 0x1FFFu,
};

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Hooks, all optional.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  // Once per fixed step of the frame (none, one or several), before the physics step, in
  // the order Updates run; like Update, only after Start and while active and enabled.
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnAnimatorIK() {}
  virtual void OnApplicationQuit() {}

  // Routines: the first segment runs at once, up to the first wait.
  void StartCoroutine(Routine routine);
  void StopAllCoroutines();
  int runningRoutineCount() const;

  // Delayed calls by registered method name, on scaled time.
  void Invoke(const std::string& method, float seconds);
  void InvokeRepeating(const std::string& method, float seconds, float repeatRate);
  void CancelInvoke(const std::string& method);
  void CancelInvoke();
  bool IsInvoking(const std::string& method) const;

  unsigned hookMask() const { return hooks_; }
  void setHookMask(unsigned m) { hooks_ = m; }

 private:
  friend class Engine;
  friend class Lifecycle;
  friend class Scheduler;
  bool enabled_ = true;
  // Engine bookkeeping; never copied.
  unsigned hooks_ = kHookAll;
  bool awoken_ = false;
  bool started_ = false;
  bool liveEnabled_ = false;  // OnEnable delivered and OnDisable not yet
  bool inStartQueue_ = false;
  int updateSlot_ = -1, fixedSlot_ = -1;
  std::vector<RoutineState*> routines_;
};

// Hooks a class overrides, found at compile time: &T::Update names Behaviour::Update
// exactly when T (and every class between) leaves it alone.
template <class T>
constexpr unsigned HookMask() {
  unsigned m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Awake), void (Behaviour::*)()>) m |= kHookAwake;
  if constexpr (!std::is_same_v<decltype(&T::OnEnable), void (Behaviour::*)()>) m |= kHookOnEnable;
  if constexpr (!std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>) m |= kHookStart;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnDisable), void (Behaviour::*)()>) m |= kHookOnDisable;
  if constexpr (!std::is_same_v<decltype(&T::OnDestroy), void (Behaviour::*)()>) m |= kHookOnDestroy;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Behaviour::*)(Collider&)>) m |= kHookTriggerEnter;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerExit), void (Behaviour::*)(Collider&)>) m |= kHookTriggerExit;
  if constexpr (!std::is_same_v<decltype(&T::OnApplicationPause), void (Behaviour::*)(bool)>) m |= kHookPause;
  if constexpr (!std::is_same_v<decltype(&T::OnApplicationFocus), void (Behaviour::*)(bool)>) m |= kHookFocus;
  if constexpr (!std::is_same_v<decltype(&T::OnAnimatorIK), void (Behaviour::*)()>) m |= kHookIK;
  if constexpr (!std::is_same_v<decltype(&T::OnApplicationQuit), void (Behaviour::*)()>) m |= kHookQuit;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= kHookFixedUpdate;
  return m;
}

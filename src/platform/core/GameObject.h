#pragma once
// GameObject: name, tag, active flag, parent, ordered children, a Transform (always the
// first component) and further components. Show/hide is SetActive.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Scene;

class Transform : public Component {
 public:
  static void Register(TypeBuilder<Transform>& t);
  Transform() = default;
  Transform(const Transform& o)
      : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {}
  const char* typeName() const override { return "Transform"; }

  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void setLocalRotation(Quaternion q);
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s) { localScale_ = s; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  void setPosition(Vector3 p);
  Quaternion rotation() const;
  void setRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  void Translate(Vector3 d) { setPosition(position() + d); }
  // Rotates by Euler degrees about the object's own axes.
  void Rotate(Vector3 eulerDeg) { setLocalRotation(localRotation_ * Quaternion::Euler(eulerDeg)); }
  void LookAt(Vector3 worldTarget);

  Transform* parent() const;
  int childCount() const;
  Transform* GetChild(int i) const;
  Transform* Find(std::string_view path) const;

  // Called after a script moves the object, so physics can follow at once.
  // Listeners are engine components on the moved object or below it.
  void notifyMoved();
  // Raw access without notifications, for building detached objects.
  Vector3& localPositionRaw() { return localPosition_; }
  Quaternion& localRotationRaw() { return localRotation_; }

 private:
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
};

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  GameObject(const GameObject&) = delete;
  ~GameObject() override;

  // Creates a root object in the active scene (or a child, with a parent).
  static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
  // Copies an object with its children and components; references inside the copied
  // tree are pointed at the copies. The copy lands under parent, or at the scene's top.
  static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  // First object active in the hierarchy with this tag, in hierarchy order.
  static GameObject* FindWithTag(const std::string& tag);
  // Object by path from a scene root ("Root/Child"), kept-alive objects included.
  static GameObject* Find(std::string_view path);

  const char* typeName() const override { return "GameObject"; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  // Moves this object under a new parent (nullptr: scene root), keeping local values.
  void setParent(GameObject* newParent);
  Scene* scene() const;
  std::string path() const;  // "/Root/Child"

  template <class T> T* GetComponent() const {
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get()); p && !c->isDestroyed()) return p;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* p = dynamic_cast<T*>(c.get()); p && !c->isDestroyed()) out.push_back(p);
    return out;
  }
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (auto* p = GetComponent<T>()) return p;
    for (auto& ch : children_)
      if (auto* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
  }
  template <class T> T* AddComponent();
  // Adds an already made component (the loader and the registry use this).
  Component* addComponent(std::shared_ptr<Component> c);
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  void DontDestroyOnLoad();

  // Building detached trees (scene loader): no hooks run.
  void setActiveSelfDetached(bool a) { activeSelf_ = a; }
  void appendChildDetached(std::shared_ptr<GameObject> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
  }
  void setTransformDetached(std::shared_ptr<Transform> t) { attachTransform(std::move(t)); }

 private:
  friend class Engine;
  friend class Lifecycle;
  friend class Scene;
  friend class SceneLoader;
  friend class Transform;
  void propagateActive(bool parentActive);
  // Places this object and everything below it in a scene (no hooks run); inWorld marks
  // it as belonging to a loaded scene.
  void assignScene(Scene* scene, bool inWorld);
  void attachTransform(std::shared_ptr<Transform> t);

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // true once it lives in a scene and all ancestors are active
  bool inWorld_ = false;            // belongs to a loaded scene
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

inline Transform& Component::transform() const { return gameObject_->transform(); }
inline const std::string& Component::name() const { return gameObject_->name(); }
inline const std::string& Component::tag() const { return gameObject_->tag(); }
inline bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const {
  return gameObject_->GetComponentInChildren<T>(inc);
}

template <class T> T* GameObject::AddComponent() {
  auto c = std::make_shared<T>();
  if constexpr (std::is_base_of_v<Behaviour, T>) c->setHookMask(HookMask<T>());
  T* raw = c.get();
  addComponent(std::move(c));
  return raw;
}

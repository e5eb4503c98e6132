/*
 * Implements the object tree: world-space maths, activation, parenting, copying and lookup.
 * Parents own their children and scenes own their roots through shared pointers, while the links
 * upwards are raw. Transforms store local values only and work out world values by walking the
 * parents. activeInHierarchy_ caches the combined state of an object and its ancestors, and
 * propagateActive updates it and runs the lifecycle. Code that adds or moves an object therefore
 * links it first and propagates activity afterwards, so hooks see a finished tree.
 */
#include "platform/core/GameObject.h"

#include <atomic>
#include <functional>
#include <unordered_map>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace {
// Counting starts at 1, so 0 is not handed out as an id. The atomic keeps ids distinct if objects
// are created on several threads.
std::atomic<uint64_t> nextId{1};
}

Object::Object() : id_(nextId++) {}
// A copy is a separate object, so it takes a fresh id instead of the source's.
Object::Object(const Object&) : enable_shared_from_this(), id_(nextId++) {}

// ---------------------------------------------------------------- Transform

void Transform::setLocalPosition(Vector3 p) {
  // A NaN or infinity here would spread to the world position of every descendant, so the old
  // value is kept.
  if (!p.isFinite()) {
    Debug::LogError("Refused a non-finite position for '" + (gameObject_ ? gameObject_->name() : "?") + "'");
    return;
  }
  localPosition_ = p;
  notifyMoved();
}
void Transform::setLocalRotation(Quaternion q) {
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
    Debug::LogError("Refused a non-finite rotation for '" + (gameObject_ ? gameObject_->name() : "?") + "'");
    return;
  }
  // Kept at unit length, since chained products of rotations would otherwise pick up a scale.
  localRotation_ = q.normalized();
  notifyMoved();
}

Transform* Transform::parent() const {
  GameObject* p = gameObject_ ? gameObject_->parent() : nullptr;
  return p ? &p->transform() : nullptr;
}

// Applies each ancestor's scale, then rotation, then offset, from the nearest parent up. With
// local x = 1 under an unrotated parent at x = 10 with scale 2, the result is 10 + 1 * 2 = 12. The
// object's own scale plays no part.
Vector3 Transform::position() const {
  Vector3 p = localPosition_;
  for (Transform* t = parent(); t; t = t->parent()) {
    Vector3 s = t->localScale_;
    p = t->localPosition_ + t->localRotation_ * Vector3{p.x * s.x, p.y * s.y, p.z * s.z};
  }
  return p;
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  // Parents multiply from the left because their rotation applies after the child's.
  for (Transform* t = parent(); t; t = t->parent()) q = t->localRotation_ * q;
  return q;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 s = localScale_;
  Vector3 p = localPosition_ + localRotation_ * Vector3{local.x * s.x, local.y * s.y, local.z * s.z};
  if (Transform* t = parent()) return t->TransformPoint(p);
  return p;
}

// Undoes TransformPoint from the outermost ancestor inwards, and within each level in the order
// offset, rotation, scale. For position 10 and scale 2, world x = 14 gives (14 - 10) / 2 = 2. An
// axis with zero scale can't be inverted and gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 p = parent() ? parent()->InverseTransformPoint(world) : world;
  p = localRotation_.inverse() * (p - localPosition_);
  Vector3 s = localScale_;
  return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, s.z != 0 ? p.z / s.z : 0};
}

void Transform::setPosition(Vector3 p) {
  if (Transform* t = parent()) setLocalPosition(t->InverseTransformPoint(p));
  else setLocalPosition(p);
}

void Transform::setRotation(Quaternion q) {
  // rotation() puts the parent on the left, so multiplying by the parent's inverse cancels it and
  // leaves q in world space.
  if (Transform* t = parent()) setLocalRotation(t->rotation().inverse() * q);
  else setLocalRotation(q);
}

void Transform::LookAt(Vector3 target) {
  Vector3 d = target - position();
  // A target at the object's own position gives no direction, so the rotation stays as it is.
  if (d.sqrMagnitude() > 0) setRotation(Quaternion::LookRotation(d));
}

int Transform::childCount() const { return gameObject_ ? static_cast<int>(gameObject_->children().size()) : 0; }

Transform* Transform::GetChild(int i) const {
  if (!gameObject_ || i < 0 || i >= childCount()) return nullptr;
  return &gameObject_->children()[i]->transform();
}

// Follows child names level by level, inactive children included: "a/b" takes the first child
// named "a", then its first child named "b". It does not backtrack, so a second "a" that has the
// "b" is not tried.
Transform* Transform::Find(std::string_view path) const {
  const GameObject* g = gameObject_;
  size_t start = 0;
  while (g && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    const GameObject* next = nullptr;
    for (auto& ch : g->children())
      if (ch->name() == part) { next = ch.get(); break; }
    g = next;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return g ? &g->transform() : nullptr;
}

// Descendants are told too, because their world values depend on this transform. The walk uses the
// live lists, so an onTransformMoved handler must not add or remove components or children.
void Transform::notifyMoved() {
  if (!gameObject_ || !gameObject_->activeInHierarchy()) return;
  std::function<void(GameObject&)> walk = [&](GameObject& g) {
    for (auto& c : g.components()) c->onTransformMoved();
    for (auto& ch : g.children()) walk(*ch);
  };
  walk(*gameObject_);
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

void GameObject::attachTransform(std::shared_ptr<Transform> t) {
  t->gameObject_ = this;
  transform_ = t.get();
  // The transform always sits at index 0. A new one replaces the old one there instead of adding a
  // second.
  if (!components_.empty() && dynamic_cast<Transform*>(components_[0].get())) components_[0] = std::move(t);
  else components_.insert(components_.begin(), std::move(t));
}

Component* GameObject::addComponent(std::shared_ptr<Component> c) {
  c->gameObject_ = this;
  if (auto t = std::dynamic_pointer_cast<Transform>(c)) {
    attachTransform(std::move(t));
    return transform_;
  }
  Component* raw = c.get();
  components_.push_back(std::move(c));
  Engine& e = Engine::get();
  // An object outside the world stays unreported here; Instantiate reports the components of its
  // copies once they are placed.
  if (inWorld_) e.componentCreated(*raw);
  e.lifecycle().componentAdded(*this, *raw);  // a live object wakes it at once
  return raw;
}

void GameObject::SetActive(bool active) {
  if (isDestroyed()) return;
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Under an inactive parent the result doesn't change, so only the flag is stored and no hooks
  // run.
  propagateActive(parent_ ? parent_->activeInHierarchy_ : inWorld_);
}

void GameObject::propagateActive(bool parentActive) {
  bool now = parentActive && activeSelf_ && inWorld_ && !isDestroyed();
  // An unchanged state ends the walk, as the children depend on nothing further up.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // A hook may drop the last owner of this object, so it is held until the function returns.
  auto keep = shared_from_this();
  if (now) {
    // Awake and OnEnable for this object, then its children, depth first.
    Engine::get().lifecycle().activate(*this);
    // Hooks may add or move children, hence the copy. The flag is read again before each child
    // because a hook may have switched this object off.
    auto kids = children_;
    for (auto& ch : kids)
      if (activeInHierarchy_) ch->propagateActive(true);
  } else {
    auto kids = children_;
    // Switching off runs in reverse: children are deactivated before their parent.
    for (auto& ch : kids) ch->propagateActive(false);
    Engine::get().lifecycle().deactivate(*this);
  }
}

void GameObject::setParent(GameObject* newParent) {
  if (newParent == parent_) return;
  // Erasing the object from its old list may remove its only owner, so this reference carries it
  // across to the new list.
  auto self = std::static_pointer_cast<GameObject>(shared_from_this());
  Scene* sc = scene_ ? scene_ : Engine::get().activeScene();
  if (parent_) {
    auto& l = parent_->children_;
    l.erase(std::remove(l.begin(), l.end(), self), l.end());
  } else if (sc) {
    auto& l = sc->roots;
    l.erase(std::remove(l.begin(), l.end(), self), l.end());
  }
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(self);
  else if (sc) sc->roots.push_back(self);
  propagateActive(parent_ ? parent_->activeInHierarchy_ : inWorld_);
  // Local values are kept, so a new parent usually changes the world position.
  transform_->notifyMoved();
}

Scene* GameObject::scene() const { return scene_; }

// Sets the fields for the whole subtree but runs no hooks and leaves the root lists alone; both
// are up to the caller.
void GameObject::assignScene(Scene* scene, bool inWorld) {
  scene_ = scene;
  inWorld_ = inWorld;
  for (auto& ch : children_) ch->assignScene(scene, inWorld);
}

std::string GameObject::path() const {
  std::string p = "/" + name_;
  for (GameObject* g = parent_; g; g = g->parent_) p = "/" + g->name_ + p;
  return p;
}

void GameObject::DontDestroyOnLoad() {
  // Unloading works on roots, so the whole tree containing this object moves to the persistent
  // scene. Activity doesn't change and no hooks run.
  GameObject* root = this;
  while (root->parent_) root = root->parent_;
  Engine& e = Engine::get();
  Scene& keep = e.persistentScene();
  if (root->scene_ == &keep) return;
  auto self = std::static_pointer_cast<GameObject>(root->shared_from_this());
  if (Scene* sc = root->scene_) {
    auto& l = sc->roots;
    l.erase(std::remove(l.begin(), l.end(), self), l.end());
  }
  keep.roots.push_back(self);
  root->assignScene(&keep, root->inWorld_);
}

GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
  auto go = std::make_shared<GameObject>(name);
  go->attachTransform(std::make_shared<Transform>());
  GameObject* raw = go.get();
  if (parent) {
    go->parent_ = parent;
    go->scene_ = parent->scene_;
    go->inWorld_ = parent->inWorld_;
    parent->children_.push_back(go);
    // Under an inactive parent this does nothing, and the new object wakes when the parent does.
    raw->propagateActive(parent->activeInHierarchy_);
  } else {
    Engine& e = Engine::get();
    e.adoptRoot(go, *e.activeScene());
  }
  return raw;
}

namespace {
// Deep copy without hooks; map records original -> copy for every object and component.
std::shared_ptr<GameObject> cloneTree(const GameObject& src, std::unordered_map<const Object*, Object*>& map) {
  auto go = std::make_shared<GameObject>(src.name());
  go->setTag(src.tag());
  for (auto& c : src.components()) {
    std::shared_ptr<Component> copy = Registry::get().cloneComponent(*c);
    // A component that can't be copied is logged and left out, also of the map, so references to
    // it keep pointing at the original.
    if (!copy) {
      Debug::LogError(std::string("Cannot copy component of type '") + c->typeName() + "' on '" + src.name() + "'");
      continue;
    }
    map[c.get()] = copy.get();
    go->addComponent(std::move(copy));
  }
  map[&src] = go.get();
  for (auto& ch : src.children()) {
    go->appendChildDetached(cloneTree(*ch, map));
  }
  if (!src.activeSelf()) go->setActiveSelfDetached(false);
  return go;
}
}  // namespace

// Copies the tree detached, redirects its references, links it, and only then wakes it. Without a
// parent there must be an active scene to receive the copy.
GameObject* GameObject::Instantiate(const GameObject& original, GameObject* parent) {
  std::unordered_map<const Object*, Object*> map;
  auto copy = cloneTree(original, map);
  // References inside the copied tree now point at the copies.
  for (auto& [from, to] : map)
    if (auto* c = dynamic_cast<Component*>(to)) Registry::get().remapReferences(*c, map);
  GameObject* raw = copy.get();
  Engine& e = Engine::get();
  Scene* scene = parent ? parent->scene_ : e.activeScene();
  if (parent) {
    copy->parent_ = parent;
    parent->children_.push_back(copy);
  } else {
    scene->roots.push_back(copy);
  }
  raw->assignScene(scene, true);
  std::function<void(GameObject&)> created = [&](GameObject& g) {
    for (auto& c : g.components_) e.componentCreated(*c);
    for (auto& ch : g.children_) created(*ch);
  };
  // Every component of the tree is reported before the first Awake, which may already use its
  // siblings.
  created(*raw);
  raw->propagateActive(parent ? parent->activeInHierarchy_ : true);
  return raw;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  struct Walk {
    const std::string& tag;
    GameObject* operator()(GameObject& g) const {
      // An inactive object hides its whole subtree. Otherwise the search is depth first, parents
      // before children.
      if (!g.activeInHierarchy_) return nullptr;
      if (g.tag_ == tag) return &g;
      for (auto& ch : g.children_)
        if (auto* f = (*this)(*ch)) return f;
      return nullptr;
    }
  };
  GameObject* found = nullptr;
  Engine::get().findRoot([&](GameObject& r) { return (found = Walk{tag}(r)) != nullptr; });
  return found;
}

GameObject* GameObject::Find(std::string_view path) {
  // The leading slash is optional, so the output of path() works as input. "/A/B/C" looks for a
  // root "A" and passes "B/C" to Transform::Find.
  if (!path.empty() && path[0] == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  GameObject* found = nullptr;
  Engine::get().findRoot([&](GameObject& r) {
    if (r.name() != rootName) return false;
    if (slash == std::string_view::npos) found = &r;
    else if (Transform* t = r.transform().Find(path.substr(slash + 1))) found = &t->gameObject();
    // If a root has the right name but lacks the rest of the path, the search goes on to other
    // roots with that name.
    return found != nullptr;
  });
  return found;
}

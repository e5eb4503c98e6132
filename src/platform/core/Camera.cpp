// The cameras in the world, and the one the player sees through.
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Light.h"
#include "platform/core/LiveList.h"

namespace {

// Where an object stands among its siblings (or a root among the loaded scenes' roots,
// the active scene's first): the order a walk of the hierarchy meets them in.
size_t placeAmongSiblings(const GameObject& go) {
  if (const GameObject* p = go.parent()) {
    const auto& kids = p->children();
    for (size_t i = 0; i < kids.size(); ++i)
      if (kids[i].get() == &go) return i;
    return kids.size();
  }
  size_t i = 0, found = SIZE_MAX;
  Engine::get().findRoot([&](GameObject& r) {
    if (&r == &go) found = i;
    ++i;
    return found != SIZE_MAX;
  });
  return found;
}

int depthOf(const GameObject* go) {
  int d = 0;
  for (; go->parent(); go = go->parent()) ++d;
  return d;
}

// True when a depth-first walk of the hierarchy meets `a` after `b`.
bool laterInHierarchy(const GameObject& a, const GameObject& b) {
  const GameObject *x = &a, *y = &b;
  int dx = depthOf(x), dy = depthOf(y);
  for (; dx > dy; --dx) x = x->parent();
  for (; dy > dx; --dy) y = y->parent();
  if (x == y) return depthOf(&a) > depthOf(&b);  // one inside the other: the inner one comes later
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  return placeAmongSiblings(*x) > placeAmongSiblings(*y);
}

}  // namespace

void Camera::onWorldActiveChanged(bool active) {
  if (active) LiveList<Camera>::get().add(this);
  else LiveList<Camera>::get().remove(this);
}

const Camera* Camera::viewing() {
  const Camera* best = nullptr;
  LiveList<Camera>::get().forEach([&](const Camera& c) {
    if (!c.enabled || !c.gameObject().activeInHierarchy()) return;
    if (!best || c.depth > best->depth ||
        (c.depth == best->depth && laterInHierarchy(c.gameObject(), best->gameObject())))
      best = &c;
  });
  return best;
}

// Registration of the engine's own scene components.
#include "platform/core/Animator.h"
#include "platform/core/Assets.h"
#include "platform/core/Light.h"
#include "platform/core/Registry.h"

// No fields are registered for Transform here.
void Transform::Register(TypeBuilder<Transform>&) {}
static const TypeRegistration<Transform> regTransform("Transform");
void Light::Register(TypeBuilder<Light>& t) {
  t.field("intensity", &Light::intensity);
  t.field("color", &Light::color);
  t.field("enabled", &Light::enabled);
}
static const TypeRegistration<Light> regLight("Light");
void Camera::Register(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClip", &Camera::nearClip);
  t.field("farClip", &Camera::farClip);
  t.field("depth", &Camera::depth);
  t.field("enabled", &Camera::enabled);
}
static const TypeRegistration<Camera> regCamera("Camera");
// Only these two fields are registered; the bools, IK goals and look-at weights are left to
// scripts at run time.
void Animator::Register(TypeBuilder<Animator>& t) {
  t.field("enabled", &Animator::enabled);
  t.field("speed", &Animator::speed);
}
static const TypeRegistration<Animator> regAnimator("Animator");

// "materials": {"name": "DaySky", "color": [r,g,b], "horizon": [r,g,b]}
static const AssetKindRegistration materials({"materials", [](const std::string& name, const Data& entry, LoadContext& ctx,
                                                              AssetKind::Refusal& refusal) -> std::shared_ptr<Object> {
  auto m = std::make_shared<Material>();
  m->name = name;
  // Both colours go through one codec, each paired with the member it fills. The key also names
  // the culprit in a refusal.
  for (auto [key, slot] : {std::pair{"color", &m->color}, std::pair{"horizon", &m->horizon}}) {
    const Data* d = entry.find(key);
    // A missing key is no error: the member keeps its default, so a material without "horizon" has
    // a white one.
    if (!d) continue;
    if (std::string err = FieldCodec<Color>::load(*slot, *d, ctx); !err.empty()) {
      // The first bad colour ends the load; the half-filled material is freed when its only
      // shared_ptr goes out of scope.
      refusal = {key, err};
      return nullptr;
    }
  }
  return m;
}});

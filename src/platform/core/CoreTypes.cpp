// Registration of the engine's own scene components.
#include "platform/core/Animator.h"
#include "platform/core/Light.h"
#include "platform/serialize/Registry.h"

static const TypeRegistration<Transform> regTransform("Transform", [](auto&) {});
static const TypeRegistration<Light> regLight("Light", [](auto& t) {
  t.field("intensity", &Light::intensity);
  t.field("color", &Light::color);
  t.field("enabled", &Light::enabled);
});
static const TypeRegistration<Camera> regCamera("Camera", [](auto& t) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClip", &Camera::nearClip);
  t.field("farClip", &Camera::farClip);
  t.field("depth", &Camera::depth);
  t.field("enabled", &Camera::enabled);
});
static const TypeRegistration<Animator> regAnimator("Animator", [](auto& t) {
  t.field("enabled", &Animator::enabled);
  t.field("speed", &Animator::speed);
});

/*
 * Turns a vehicle's pose and the designer's fields into the camera setup for a rear view, and
 * registers those fields by name.
 */
#include "platform/render/RearView.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

ViewSetup RearView::eyeFor(const Transform& vehicle) const {
  ViewSetup v;
  v.hasCamera = true;
  // Both offsets run along the vehicle's own axes, so the eye leans with it on a slope.
  v.position = vehicle.position() - vehicle.forward() * behind + vehicle.up() * above;
  // Turned round on the vehicle's up, then tipped down.
  v.rotation = vehicle.rotation() * Quaternion::Euler(pitch, 180, 0);
  v.fov = std::clamp(fieldOfView, 5.0f, 120.0f);
  v.nearClip = 0.3f;
  // A `farClip` of 0 becomes 10 m, so the far plane stays beyond the near one.
  v.farClip = std::max(farClip, 10.0f);
  v.mirrored = mirrored;
  return v;
}

void RearView::Register(TypeBuilder<RearView>& t) {
  t.field("fieldOfView", &RearView::fieldOfView);
  t.field("behind", &RearView::behind);
  t.field("above", &RearView::above);
  t.field("pitch", &RearView::pitch);
  t.field("farClip", &RearView::farClip);
  t.field("mirrored", &RearView::mirrored);
}
static const TypeRegistration<RearView> registration("RearView");

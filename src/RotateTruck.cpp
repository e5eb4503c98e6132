/*
 * Picks one source of rotation per frame: the first touch, else the held mouse button, else the
 * idle turn, which needs isDragging to be false.
 */
#include "RotateTruck.h"

#include "platform/input/Input.h"

void RotateTruck::turn(float degrees) {
  // Multiplying from the left turns about the world's up axis, even for a tilted object.
  transform().setRotation(Quaternion::AngleAxis(degrees, Vector3::up()) * transform().rotation());
}

void RotateTruck::Update() {
  float dt = Time::deltaTime();
  if (Input::touchCount() > 0) {
    Touch touch = Input::GetTouch(0);
    // A resting finger matches neither branch, so a drag already begun keeps the idle turn off.
    if (touch.phase == TouchPhase::Moved) {
      isDragging = true;
      turn(-rotationSpeed * touch.deltaPosition.x * dt);
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      isDragging = false;
    }
  } else if (Input::GetMouseButton(0)) {
    isDragging = true;
    turn(-rotationSpeed * Input::GetAxis("Mouse X") * dt);
  } else {
    isDragging = false;
  }
  if (!isDragging) turn(autoRotateSpeed * dt);
}

void RotateTruck::Register(TypeBuilder<RotateTruck>& t) {
  t.field("rotationSpeed", &RotateTruck::rotationSpeed);
  t.field("autoRotateSpeed", &RotateTruck::autoRotateSpeed);
  t.field("isDragging", &RotateTruck::isDragging);
}
static const TypeRegistration<RotateTruck> reg("RotateTruck");

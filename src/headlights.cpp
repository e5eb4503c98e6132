/*
 * Steps the light's intensity by 0.1 per key press and holds it within the two limits. The step
 * methods are also registered by name beside the fields.
 */
#include "headlights.h"

#include <algorithm>

#include "platform/input/Input.h"

void headlights::Update() {
  if (Input::GetKeyDown(KeyCode::UpArrow)) IncreaseIntensity();
  else if (Input::GetKeyDown(KeyCode::DownArrow)) DecreaseIntensity();
}

void headlights::IncreaseIntensity() {
  // The cap cuts the last step short: from 1.95 with a maximum of 2 the result is 2, not 2.05.
  if (headlight) headlight->intensity = std::min(headlight->intensity + 0.1f, maxIntensity);
}

void headlights::DecreaseIntensity() {
  if (headlight) headlight->intensity = std::max(headlight->intensity - 0.1f, minIntensity);
}

void headlights::Register(TypeBuilder<headlights>& t) {
  t.field("headlight", &headlights::headlight);
  t.field("maxIntensity", &headlights::maxIntensity);
  t.field("minIntensity", &headlights::minIntensity);
  t.method("IncreaseIntensity", &headlights::IncreaseIntensity);
  t.method("DecreaseIntensity", &headlights::DecreaseIntensity);
}
static const TypeRegistration<headlights> reg("headlights");

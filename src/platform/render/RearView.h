#pragma once
// A widget that shows a rear view: the window draws the scene into it from an eye on the
// vehicle the driving camera follows (PlayerCamera::rearViewFrom), looking back along its heading and mirrored left to
// right as a real mirror shows it. The eye stays on the vehicle in the chase and the cab
// view alike. The fields are for designers; the widget's own image is its frame.
#include "platform/core/Component.h"
#include "platform/render/DrawList.h"

class Transform;

class RearView : public Component {
 public:
  static void Register(TypeBuilder<RearView>& t);
  const char* typeName() const override { return "RearView"; }
  float fieldOfView = 26;  // degrees, top to bottom
  float behind = -2.4f;    // m behind the vehicle's origin along its heading (less than 0: ahead, over the cab)
  float above = 5.0f;      // m above its origin, along its up
  float pitch = 7;         // degrees the eye looks down from the vehicle's floor
  float farClip = 250;     // m: a mirror need not see as far as the driver (a cheaper pass)
  bool mirrored = true;

  // The eye for a vehicle standing as `vehicle` stands.
  ViewSetup eyeFor(const Transform& vehicle) const;
};

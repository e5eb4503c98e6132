#pragma once
// Tweens: move a transform's world position to a target over a duration of scaled time,
// shaped by an easing curve, with a callback when the move completes. They advance in the
// engine's Tween phase of every frame.
#include <cstdint>
#include <functional>

#include "platform/core/GameObject.h"

// Easing curves, registered by these names for scene files (e.g. "OutQuad").
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

struct Tween {
  using Id = uint64_t;
  // Starts moving `target` from where it is now to `worldTo` in `seconds` of scaled time.
  // onComplete runs once, after the target has been put exactly on `worldTo`. A target that
  // is destroyed before the end drops its tween without a callback.
  static Id moveTo(Transform& target, Vector3 worldTo, float seconds, Ease ease,
                   std::function<void()> onComplete = {});
  // Stops a tween where it is, without its callback. Unknown ids are ignored.
  static void kill(Id id);
  static bool isRunning(Id id);
  static int runningCount();
  // The curve's value at t in [0, 1] (0 at the start, 1 at the end; some curves overshoot).
  static float evaluate(Ease ease, float t);
};

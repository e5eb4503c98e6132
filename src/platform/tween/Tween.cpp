/*
 * Moves transforms over time from one per-frame hook, all tweens sharing the single list in
 * tweens(). moveTo appends an entry; advance, run in the engine's Tween phase, places each target
 * by its share of elapsed time and drops entries that are finished or whose target is gone. An id
 * of 0 marks an entry for removal, which is why real ids start at 1. Calls that use the list go
 * through ensureHooked first, so entries from an engine that no longer exists are cleared before
 * they are seen.
 */
#include "platform/tween/Tween.h"

#include <tweeny/tweeny.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace {

using Track = tweeny::tween<float, float, float>;

// The 1000 ms length is nominal: tracks are sought by a float share from 0 to 1, and the real
// duration is kept in Running::seconds.
template <class Curve>
Track makeTrack(Vector3 a, Vector3 b, Curve curve) {
  return tweeny::from(a.x, a.y, a.z).to(b.x, b.y, b.z).during(1000u).via(curve);
}

// Each tweeny curve is a type of its own, so the choice needs a switch that instantiates makeTrack
// per curve; the resulting Track type is the same for all.
Track trackFor(Ease e, Vector3 a, Vector3 b) {
  using E = tweeny::easing;
  switch (e) {
    case Ease::Linear: return makeTrack(a, b, E::linear);
    case Ease::InSine: return makeTrack(a, b, E::sinusoidalIn);
    case Ease::OutSine: return makeTrack(a, b, E::sinusoidalOut);
    case Ease::InOutSine: return makeTrack(a, b, E::sinusoidalInOut);
    case Ease::InQuad: return makeTrack(a, b, E::quadraticIn);
    case Ease::OutQuad: return makeTrack(a, b, E::quadraticOut);
    case Ease::InOutQuad: return makeTrack(a, b, E::quadraticInOut);
    case Ease::InCubic: return makeTrack(a, b, E::cubicIn);
    case Ease::OutCubic: return makeTrack(a, b, E::cubicOut);
    case Ease::InOutCubic: return makeTrack(a, b, E::cubicInOut);
    case Ease::InQuart: return makeTrack(a, b, E::quarticIn);
    case Ease::OutQuart: return makeTrack(a, b, E::quarticOut);
    case Ease::InOutQuart: return makeTrack(a, b, E::quarticInOut);
    case Ease::InQuint: return makeTrack(a, b, E::quinticIn);
    case Ease::OutQuint: return makeTrack(a, b, E::quinticOut);
    case Ease::InOutQuint: return makeTrack(a, b, E::quinticInOut);
    case Ease::InExpo: return makeTrack(a, b, E::exponentialIn);
    case Ease::OutExpo: return makeTrack(a, b, E::exponentialOut);
    case Ease::InOutExpo: return makeTrack(a, b, E::exponentialInOut);
    case Ease::InCirc: return makeTrack(a, b, E::circularIn);
    case Ease::OutCirc: return makeTrack(a, b, E::circularOut);
    case Ease::InOutCirc: return makeTrack(a, b, E::circularInOut);
    case Ease::InElastic: return makeTrack(a, b, E::elasticIn);
    case Ease::OutElastic: return makeTrack(a, b, E::elasticOut);
    case Ease::InOutElastic: return makeTrack(a, b, E::elasticInOut);
    case Ease::InBack: return makeTrack(a, b, E::backIn);
    case Ease::OutBack: return makeTrack(a, b, E::backOut);
    case Ease::InOutBack: return makeTrack(a, b, E::backInOut);
    case Ease::InBounce: return makeTrack(a, b, E::bounceIn);
    case Ease::OutBounce: return makeTrack(a, b, E::bounceOut);
    case Ease::InOutBounce: return makeTrack(a, b, E::bounceInOut);
  }
  // Reached only by a value outside the enum. Having no default case lets the compiler warn when a
  // new curve is left out above.
  return makeTrack(a, b, E::linear);
}

struct Running {
  Tween::Id id;
  Ref<Transform> target;
  Track track;
  // Kept beside the track so that the last step sets the exact target, free of interpolation
  // rounding.
  Vector3 to;
  double elapsed = 0, seconds = 0;
  std::function<void()> onComplete;
};

// The tweens of the current engine. A fresh engine (a new process state) starts with none
// and gets the phase hook again on its first tween.
struct Tweens {
  std::vector<Running> running;
  Tween::Id nextId = 1;
  Hook hook;
  // Expires when the engine holding our phase hook is gone (its hooks die with it).
  std::weak_ptr<int> hooked;

  // The token lives on only inside the hook's callback, so the weak pointer expires when that
  // callback is destroyed. The list is cleared at that point, but nextId goes on counting, so old
  // ids do not come to mean new tweens.
  void ensureHooked() {
    if (!hooked.expired()) return;
    running.clear();
    auto token = std::make_shared<int>(0);
    hooked = token;
    hook = Engine::get().addPhaseHook(FramePhase::Tween, [this, token](double dt) { advance(dt); });
  }

  void advance(double dt) {
    std::vector<std::function<void()>> done;
    // Callbacks may start or kill tweens: they run after this pass is finished.
    for (auto& r : running) {
      Transform* t = r.target.get();
      // Only marked here, because erasing would disturb the loop over the same vector.
      if (!t) { r.id = 0; continue; }
      r.elapsed += dt;
      // With seconds 0.5 and elapsed 0.125, p is 0.25. A duration of 0 gives 1, so such a tween
      // ends on its first pass without a division by zero.
      float p = r.seconds > 0 ? static_cast<float>(std::min(1.0, r.elapsed / r.seconds)) : 1.0f;
      if (p >= 1.0f) {
        t->setPosition(r.to);
        // Moved out because the entry is erased before its callback runs.
        if (r.onComplete) done.push_back(std::move(r.onComplete));
        r.id = 0;
        continue;
      }
      // p must be a float: tweeny's integer overloads of seek take milliseconds. The true
      // suppresses tweeny's own callbacks.
      auto v = r.track.seek(p, true);
      t->setPosition({v[0], v[1], v[2]});
    }
    std::erase_if(running, [](const Running& r) { return r.id == 0; });
    // By now no reference into `running` is held, so a callback may call moveTo and make the
    // vector reallocate.
    for (auto& fn : done) fn();
  }
};

Tweens& tweens() {
  static Tweens t;
  return t;
}

// A new curve needs its pair here as well as a case in trackFor, which would otherwise run it as
// linear.
const EnumRegistration<Ease> easeNames({
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic}, {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart}, {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint}, {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic}, {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce}, {"InOutBounce", Ease::InOutBounce},
});

}  // namespace

Tween::Id Tween::moveTo(Transform& target, Vector3 worldTo, float seconds, Ease ease,
                        std::function<void()> onComplete) {
  auto& ts = tweens();
  ts.ensureHooked();
  // The start position is read now, and negative durations become 0. An earlier tween of the same
  // target is not replaced: both run, and the later entry's position stands each frame.
  Running r{ts.nextId++, Ref<Transform>(&target), trackFor(ease, target.position(), worldTo), worldTo, 0,
            std::max(0.0f, seconds), std::move(onComplete)};
  ts.running.push_back(std::move(r));
  return ts.running.back().id;
}

void Tween::kill(Id id) {
  if (id == 0) return;
  auto& ts = tweens();
  ts.ensureHooked();
  for (auto& r : ts.running)
    if (r.id == id) r.id = 0;
  std::erase_if(ts.running, [](const Running& r) { return r.id == 0; });
}

bool Tween::isRunning(Id id) {
  auto& ts = tweens();
  ts.ensureHooked();
  // Already false inside a tween's own completion callback, as finished entries are erased first.
  return id != 0 && std::any_of(ts.running.begin(), ts.running.end(), [id](const Running& r) { return r.id == id; });
}

int Tween::runningCount() {
  auto& ts = tweens();
  ts.ensureHooked();
  return static_cast<int>(ts.running.size());
}

// Only x runs from 0 to 1, so the first component is the curve's value. t is clamped, so 1.5 reads
// as 1.
float Tween::evaluate(Ease ease, float t) {
  auto track = trackFor(ease, {0, 0, 0}, {1, 0, 0});
  return track.seek(std::clamp(t, 0.0f, 1.0f), true)[0];
}

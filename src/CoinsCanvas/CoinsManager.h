#pragma once
// The coin fly-in counter: a reward's coins fly from the button that earned them to the
// counter and are counted as they land. Presentation only; callers credit the balance (Save::score) themselves.
#include <deque>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Widgets.h"

class CoinsManager : public Behaviour {
 public:
  static void Register(TypeBuilder<CoinsManager>& t);
  static Ref<CoinsManager> instance;

  Ref<Text> coinUIText;
  Ref<GameObject> animatedCoinPrefab;
  Ref<Transform> target;
  int maxCoins = 0;                  // pool size, made when the counter is created
  std::deque<Ref<GameObject>> coinsQueue;  // idle coins
  float minAnimDuration = 0.5f, maxAnimDuration = 1.0f;
  Ease easeType = Ease::OutQuad;
  float spread = 0;                  // sideways offset of a coin's start, alternating sides
  float duration = 0;                // flight time drawn for the coin launched last
  Ref<AudioSource> instantiationSound;  // once per AddCoins
  Ref<AudioSource> targetArrivalSound;  // once per coin launched
  Vector3 targetPosition;            // where target was when the counter was created

  void Awake() override;
  void AddCoins(Vector3 collectedCoinPosition, int amount);
  void Animate(Vector3 collectedCoinPosition, int amount);
  void PrepareCoins();

  int getCoins() const { return _c; }
  void setCoins(int value);
  int idleCoins() const { return static_cast<int>(coinsQueue.size()); }

 private:
  int _c = 0;
};

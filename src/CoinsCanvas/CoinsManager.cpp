/*
 * Runs a pool of coin objects, filled in Awake and kept in coinsQueue while idle. AddCoins plays
 * the launch sound and hands over to Animate, which takes coins off the front of the queue and
 * starts one tween per coin. The tween's end callback puts the coin back and raises the counter,
 * so the number follows landings, not launches.
 */
#include "CoinsCanvas/CoinsManager.h"

#include "platform/core/Debug.h"
#include "platform/core/Random.h"

Ref<CoinsManager> CoinsManager::instance;

void CoinsManager::Awake() {
  Debug::Log("ScriptName" + name());
  // The newest counter wins: a live older one is destroyed before this one takes over instance.
  if (auto* older = instance.get(); older && older != this) Object::Destroy(older);
  instance = this;
  if (target) targetPosition = target->position();
  PrepareCoins();
}

void CoinsManager::PrepareCoins() {
  if (!animatedCoinPrefab) {
    if (maxCoins > 0) Debug::LogError("CoinsManager on " + name() + ": animatedCoinPrefab is not set; no coins made");
    return;
  }
  for (int i = 0; i < maxCoins; ++i) {
    GameObject* coin = GameObject::Instantiate(*animatedCoinPrefab);
    coin->SetActive(false);
    coinsQueue.push_back(coin);
  }
}

void CoinsManager::setCoins(int value) {
  _c = value;
  if (coinUIText) coinUIText->text = std::to_string(value);
}

void CoinsManager::AddCoins(Vector3 collectedCoinPosition, int amount) {
  if (instantiationSound) instantiationSound->Play();
  Animate(collectedCoinPosition, amount);
}

void CoinsManager::Animate(Vector3 collectedCoinPosition, int amount) {
  for (int i = 0; i < amount; ++i) {
    // An empty pool drops the rest of the amount: with 3 idle coins and an amount of 5, three fly
    // and the counter rises by 3.
    if (coinsQueue.empty()) continue;
    Ref<GameObject> coin = coinsQueue.front();
    coinsQueue.pop_front();
    // A coin destroyed while queued leaves the pool here for good.
    if (!coin) continue;
    coin->SetActive(true);
    if (targetArrivalSound) targetArrivalSound->Play();
    float side = i % 2 == 0 ? spread : -spread;
    coin->transform().setPosition(collectedCoinPosition + Vector3{side, 0, 0});
    duration = Random::Range(minAnimDuration, maxAnimDuration);
    // The tween may end after this object has gone, so the callback holds references and tests
    // them before use.
    Ref<CoinsManager> self(this);
    Tween::moveTo(coin->transform(), targetPosition, duration, easeType, [self, coin] {
      if (coin) coin->SetActive(false);
      if (!self) return;
      self->coinsQueue.push_back(coin);
      self->setCoins(Mathf::AddClamped(self->getCoins(), 1));
    });
  }
}

void CoinsManager::Register(TypeBuilder<CoinsManager>& t) {
  t.field("coinUIText", &CoinsManager::coinUIText);
  t.field("animatedCoinPrefab", &CoinsManager::animatedCoinPrefab);
  t.field("target", &CoinsManager::target);
  t.field("maxCoins", &CoinsManager::maxCoins);
  t.field("minAnimDuration", &CoinsManager::minAnimDuration);
  t.field("maxAnimDuration", &CoinsManager::maxAnimDuration);
  t.field("easeType", &CoinsManager::easeType);
  t.field("spread", &CoinsManager::spread);
  t.field("duration", &CoinsManager::duration);
  t.field("instantiationSound", &CoinsManager::instantiationSound);
  t.field("targetArrivalSound", &CoinsManager::targetArrivalSound);
  t.staticField("instance", &CoinsManager::instance);
  t.field("targetPosition", &CoinsManager::targetPosition);
  t.property("Coins", &CoinsManager::getCoins, &CoinsManager::setCoins);
  t.property("idleCoins", &CoinsManager::idleCoins);
}
static const TypeRegistration<CoinsManager> reg("CoinsManager");

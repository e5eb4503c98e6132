/*
 * Gives scripts their enable switch, routines and delayed calls by passing each request, with the
 * behaviour itself, to the engine's lifecycle or scheduler.
 */
#include "platform/core/Engine.h"

// Setting the same value again returns early, so the lifecycle hears only real changes, after the
// flag is updated.
void Behaviour::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  Engine::get().lifecycle().enabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
  // The pointer test must precede activeInHierarchy, since a component may have no object yet.
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !isDestroyed();
}

void Behaviour::StartCoroutine(Routine routine) { Engine::get().scheduler().start(*this, std::move(routine)); }
void Behaviour::StopAllCoroutines() { Engine::get().scheduler().stop(*this); }
int Behaviour::runningRoutineCount() const { return static_cast<int>(routines_.size()); }

void Behaviour::Invoke(const std::string& method, float seconds) { Engine::get().scheduler().invoke(*this, method, seconds, 0); }
void Behaviour::InvokeRepeating(const std::string& method, float seconds, float repeatRate) {
  // A zero or negative rate becomes 0, the value Invoke passes.
  Engine::get().scheduler().invoke(*this, method, seconds, repeatRate > 0 ? repeatRate : 0);
}
void Behaviour::CancelInvoke(const std::string& method) { Engine::get().scheduler().cancelInvoke(*this, &method); }
void Behaviour::CancelInvoke() { Engine::get().scheduler().cancelInvoke(*this, nullptr); }
bool Behaviour::IsInvoking(const std::string& method) const { return Engine::get().scheduler().isInvoking(*this, method); }

#include "platform/core/Engine.h"

void Behaviour::setEnabled(bool e) {
  if (enabled_ == e) return;
  enabled_ = e;
  Engine::get().behaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !isDestroyed();
}

void Behaviour::StartCoroutine(Routine routine) { Engine::get().startRoutine(*this, std::move(routine)); }
void Behaviour::StopAllCoroutines() { Engine::get().stopRoutines(*this); }
int Behaviour::runningRoutineCount() const { return static_cast<int>(routines_.size()); }

void Behaviour::Invoke(const std::string& method, float seconds) { Engine::get().invoke(*this, method, seconds, 0); }
void Behaviour::InvokeRepeating(const std::string& method, float seconds, float repeatRate) {
  Engine::get().invoke(*this, method, seconds, repeatRate > 0 ? repeatRate : 0);
}
void Behaviour::CancelInvoke(const std::string& method) { Engine::get().cancelInvoke(*this, &method); }
void Behaviour::CancelInvoke() { Engine::get().cancelInvoke(*this, nullptr); }
bool Behaviour::IsInvoking(const std::string& method) const { return Engine::get().isInvoking(*this, method); }

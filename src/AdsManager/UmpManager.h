#pragma once
// The consent component: forwards to the consent SDK, which answers on the main thread.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

class UmpManager : public Behaviour {
 public:
  static void Register(TypeBuilder<UmpManager>& t);
  // Receives the error message, or nothing when the step ended without error.
  using Completion = std::function<void(std::optional<std::string> error)>;

  void GatherConsent(Completion onComplete);
  void ShowPrivacyOptionsForm(Completion onComplete);
  void ResetConsentInformation();
  bool CanRequestAds() const;
};

/*
 * Runs the consent pass as a chain of SDK callbacks: refresh the consent state, finish if ads may
 * already be requested, otherwise load and show the form when one is required. The branch that
 * ends the chain calls the completion, if one was given.
 */
#include "AdsManager/UmpManager.h"

#include "platform/ads/AdSdk.h"

namespace {
// Copies the text, so completions never hold the SDK's pointer; null becomes nullopt.
std::optional<std::string> messageOf(const ads::FormError* error) {
  if (!error) return std::nullopt;
  return error->message;
}
}  // namespace

void UmpManager::GatherConsent(Completion onComplete) {
  ads::ConsentRequestParameters params;
  params.tagForUnderAgeOfConsent = false;
  ads::ConsentSdk::get().update(params, [onComplete](const ads::FormError* updateError) {
    if (updateError) {
      if (onComplete) onComplete(updateError->message);
      return;
    }
    if (ads::ConsentSdk::get().canRequestAds()) {
      if (onComplete) onComplete(std::nullopt);
      return;
    }
    ads::ConsentSdk::get().loadAndShowConsentFormIfRequired([onComplete](const ads::FormError* formError) {
      // No error here doesn't mean that ads are allowed; callers must still ask CanRequestAds.
      if (onComplete) onComplete(messageOf(formError));
    });
  });
}

void UmpManager::ShowPrivacyOptionsForm(Completion onComplete) {
  ads::ConsentSdk::get().showPrivacyOptionsForm([onComplete](const ads::FormError* error) {
    if (onComplete) onComplete(messageOf(error));
  });
}

void UmpManager::ResetConsentInformation() { ads::ConsentSdk::get().reset(); }

bool UmpManager::CanRequestAds() const { return ads::ConsentSdk::get().canRequestAds(); }

void UmpManager::Register(TypeBuilder<UmpManager>& t) {
  t.property("CanRequestAds", &UmpManager::CanRequestAds);
  t.method("ResetConsentInformation", &UmpManager::ResetConsentInformation);
}
static const TypeRegistration<UmpManager> reg("UmpManager");

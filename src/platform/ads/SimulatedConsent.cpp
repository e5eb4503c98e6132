/*
 * Answers the game's consent questions from settings_ and one stored status. open reads the status
 * from a small text file, setStatus changes it and writes it back, and the request methods hand
 * their callbacks to answer, which queues them on the engine. open and resetAll advance session_,
 * so callbacks queued earlier are dropped. With playerAnswers, the callback of a required form
 * waits in pendingForm_ until answerForm.
 */
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Files.h"

namespace ads {

namespace {
std::optional<ConsentStatus> statusFromName(const std::string& name) {
  // Compares with consentStatusName, which setStatus also writes with, so the file and this reader
  // agree on the names.
  for (auto s : {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required, ConsentStatus::Obtained})
    if (name == consentStatusName(s)) return s;
  return std::nullopt;
}
}  // namespace

SimulatedConsent& SimulatedConsent::get() {
  static SimulatedConsent consent;
  return consent;
}

void SimulatedConsent::resetAll() {
  settings_ = ConsentSettings{};
  status_ = ConsentStatus::Unknown;
  dir_.clear();
  formsShown_ = updates_ = 0;
  pendingForm_ = nullptr;
  lastAccepted_ = true;
  // Drops callbacks still queued. The stored file is not touched, and with dir_ cleared later
  // changes stay in memory until the next open.
  ++session_;
}

void SimulatedConsent::open(const std::string& dir) {
  ++session_;
  formsShown_ = updates_ = 0;
  dir_ = dir;
  status_ = ConsentStatus::Unknown;
  if (dir_.empty()) return;
  std::filesystem::path file = std::filesystem::path(dir_) / fileName();
  std::error_code ec;
  // A missing file is normal on a first launch and is not logged. symlink_status does not follow
  // links, so a link to nowhere counts as present and goes on to the read.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return;
  std::string content;
  if (std::string why = files::readRegular(file.string(), 4096, content); !why.empty()) {
    Debug::LogError("Consent file " + file.string() + ": " + why + "; read as no consent given");
    return;
  }
  std::istringstream words(content);
  std::string key, name, extra;
  words >> key >> name;
  // Exactly two words are accepted: "status Obtained" passes, "status Obtained x" is refused
  // because a third word could be read.
  std::optional<ConsentStatus> s = key == "status" && !(words >> extra) ? statusFromName(name) : std::nullopt;
  if (!s) {
    Debug::LogError("Consent file " + file.string() +
                    ": expected 'status Unknown|NotRequired|Required|Obtained'; read as no consent given");
    return;
  }
  status_ = *s;
}

void SimulatedConsent::setStatus(ConsentStatus s) {
  status_ = s;
  if (dir_.empty()) return;
  // Written whole to a new file and renamed over the old one: never half a file.
  // The player's own answer: readable by them only, like every file in the data directory.
  std::string file = (std::filesystem::path(dir_) / fileName()).string();
  if (std::string err = files::writeWhole(file, "status " + std::string(consentStatusName(s)) + "\n"); !err.empty())
    Debug::LogError("Consent file " + file + ": " + err + "; the consent answer is kept for this run only");
}

void SimulatedConsent::answer(FormCallback done, std::optional<std::string> error) {
  uint64_t session = session_;
  Engine::get().post([this, session, done, error] {
    if (session != session_ || !done) return;
    if (error) {
      FormError e{*error};
      done(&e);
    } else {
      done(nullptr);
    }
  });
}

void SimulatedConsent::update(const ConsentRequestParameters&, FormCallback done) {
  ++updates_;
  if (settings_.updateError) return answer(std::move(done), settings_.updateError);
  // Without a requirement the status becomes NotRequired, even over a stored Obtained. With one,
  // Obtained is kept, so the player is not asked again.
  if (!settings_.required) setStatus(ConsentStatus::NotRequired);
  else if (status_ != ConsentStatus::Obtained) setStatus(ConsentStatus::Required);
  answer(std::move(done), std::nullopt);
}

bool SimulatedConsent::canRequestAds() const {
  // With required on, Unknown and Required both block ads; with it off, the status does not
  // matter.
  return settings_.canRequest && (!settings_.required || status_ == ConsentStatus::Obtained);
}

void SimulatedConsent::loadAndShowConsentFormIfRequired(FormCallback done) {
  if (settings_.formError) return answer(std::move(done), settings_.formError);
  if (settings_.required && status_ != ConsentStatus::Obtained) {
    ++formsShown_;
    if (settings_.playerAnswers) {
      pendingForm_ = std::move(done);
      return;
    }
    setStatus(ConsentStatus::Obtained);  // the form is answered at once, and accepted
  }
  answer(std::move(done), std::nullopt);
}

void SimulatedConsent::answerForm(bool accepted) {
  if (!pendingForm_) return;
  // Taken out and then cleared, since a moved-from callback need not be empty and formPending
  // could otherwise stay true.
  FormCallback done = std::move(pendingForm_);
  pendingForm_ = nullptr;
  lastAccepted_ = accepted;
  Debug::Log(accepted ? "AdNetwork consent form: accepted" : "AdNetwork consent form: declined");
  setStatus(ConsentStatus::Obtained);
  answer(std::move(done), std::nullopt);
}

void SimulatedConsent::showPrivacyOptionsForm(FormCallback done) {
  answer(std::move(done), settings_.formError);
}

void SimulatedConsent::reset() { setStatus(ConsentStatus::Unknown); }

}  // namespace ads

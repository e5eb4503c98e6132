#include "platform/audio/SoundSource.h"

#include <algorithm>

#include "platform/core/ProcessState.h"

namespace {
std::vector<SoundSource*>& sources() {
  // Never destroyed: sources owned by objects torn down at exit still leave the list.
  static auto* s = new std::vector<SoundSource*>;
  return *s;
}
const bool resetRegistered = (ProcessState::add([] { sources().clear(); }), true);
}  // namespace

SoundSource::~SoundSource() { remove(*this); }

void SoundSource::add(SoundSource& s) {
  auto& list = sources();
  if (std::find(list.begin(), list.end(), &s) == list.end()) list.push_back(&s);
}

void SoundSource::remove(SoundSource& s) {
  auto& list = sources();
  list.erase(std::remove(list.begin(), list.end(), &s), list.end());
}

const std::vector<SoundSource*>& SoundSource::all() { return sources(); }

/*
 * Keeps the player's choice of driving keys in PlayerPrefs, over a table of defaults. key() reads
 * the store on every call, so a new binding works at once, and bind, actionOf and the conflict
 * check all go through it.
 */
#include "app/screen/KeyBindings.h"

#include <SDL.h>

#include "platform/core/Debug.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/store/SaveSchema.h"

namespace {
struct Entry {
  const char* name;
  const char* label;
  SDL_Scancode key;
};
// Indexed by DriveAction, so the rows must follow the order of that enum; Count has no row.
constexpr Entry kEntries[KeyBindings::kCount] = {
    {"Accelerate", "Accelerate", SDL_SCANCODE_W}, {"SteerLeft", "Steer left", SDL_SCANCODE_A},
    {"Reverse", "Brake / reverse", SDL_SCANCODE_S}, {"SteerRight", "Steer right", SDL_SCANCODE_D},
    {"Brake", "Hand brake", SDL_SCANCODE_SPACE},   {"CabView", "Cab view", SDL_SCANCODE_V},
};
const Entry& entry(DriveAction a) { return kEntries[static_cast<int>(a)]; }
bool isKey(int s) { return s > SDL_SCANCODE_UNKNOWN && s < SDL_NUM_SCANCODES; }
}  // namespace

namespace KeyBindings {

std::string storeKey(DriveAction a) { return Save::DesktopKey.name(entry(a).name); }

int key(DriveAction a) {
  std::string k = storeKey(a);
  if (!PlayerPrefs::HasKey(k)) return entry(a).key;
  int s = PlayerPrefs::GetInt(k);
  if (isKey(s)) return s;
  // Remembered per action for the whole run, because key() is called for each key event and would
  // repeat the warning.
  static bool told[kCount] = {};
  if (!told[static_cast<int>(a)]) {
    told[static_cast<int>(a)] = true;
    Debug::LogWarning("Store key '" + k + "' holds " + std::to_string(s) + ", which is no key; using " +
                      keyName(entry(a).key));
  }
  return entry(a).key;
}

void bind(DriveAction a, int scancode) {
  if (!isKey(scancode)) return;
  // Read before any write. With W and A at their defaults, binding Accelerate to A gives SteerLeft
  // the old W.
  int old = key(a);
  for (int i = 0; i < kCount; ++i) {
    auto other = static_cast<DriveAction>(i);
    if (other != a && key(other) == scancode) PlayerPrefs::SetInt(storeKey(other), old);
  }
  PlayerPrefs::SetInt(storeKey(a), scancode);
  PlayerPrefs::Save();
}

void reset() {
  for (int i = 0; i < kCount; ++i) PlayerPrefs::SetInt(storeKey(static_cast<DriveAction>(i)), kEntries[i].key);
  PlayerPrefs::Save();
}

DriveAction actionOf(int scancode) {
  for (int i = 0; i < kCount; ++i)
    if (key(static_cast<DriveAction>(i)) == scancode) return static_cast<DriveAction>(i);
  return DriveAction::Count;
}

const char* label(DriveAction a) { return entry(a).label; }

std::string keyName(int scancode) {
  const char* n = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
  // SDL returns an empty string for a scancode without a name, so the number stands in.
  return n && *n ? n : "key " + std::to_string(scancode);
}

}  // namespace KeyBindings

#pragma once
// The keyboard keys that drive: each action has a default key and may be rebound by the
// player; bindings are saved in the store under Save::DesktopKey (the action's name; scancodes).
#include <string>

enum class DriveAction { Accelerate, SteerLeft, Reverse, SteerRight, Brake, CabView, Count };

namespace KeyBindings {
constexpr int kCount = static_cast<int>(DriveAction::Count);
// The key (an SDL scancode) bound to the action; a stored value that is no key is reported
// once and the default is used.
int key(DriveAction a);
// Binds the action to the key and saves it; an action that held that key before takes
// the action's old key, so no key drives two actions.
void bind(DriveAction a, int scancode);
// Every action back to its default key.
void reset();
// The action the key drives, or Count.
DriveAction actionOf(int scancode);
const char* label(DriveAction a);  // "Accelerate"
std::string storeKey(DriveAction a);
std::string keyName(int scancode);
}  // namespace KeyBindings

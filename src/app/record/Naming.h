#pragma once
// How a recorded session names things in scenario lines: objects by readable selectors,
// numbers so that they read back as the very same value.
#include <string>

class GameObject;

namespace record {
// A selector that designates go now: its path when that finds it, else Class.field where a
// script holds it, else its path by child numbers; "" when none does.
std::string selectorFor(const GameObject& go);
// The shortest decimal (no exponent) that reads back as exactly v.
std::string exactNumber(float v);
std::string exactNumber(double v);
// A store key as a scenario word, quoted when it is not a plain word.
std::string keyWord(const std::string& key);
}  // namespace record

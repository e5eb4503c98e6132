#pragma once
// Seeded random ranges: floats with both ends inclusive, integers with the upper end exclusive.
#include <cstdint>

struct Random {
  static void InitState(uint64_t seed);
  static float Range(float minInclusive, float maxInclusive);
  static int Range(int minInclusive, int maxExclusive);
  static float value();  // [0, 1]
};

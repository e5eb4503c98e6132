/*
 * Draws random floats and integers from one process-wide 64-bit Mersenne Twister, so every draw
 * moves the sequence on for the others.
 */
#include "platform/core/Random.h"

#include <random>

namespace {
std::mt19937_64& rng() {
  static std::mt19937_64 r(12345);
  return r;
}
}  // namespace

void Random::InitState(uint64_t seed) { rng().seed(seed); }

float Random::value() {
  // 24 random bits over [0, 2^24] so that 1.0 itself can come out.
  uint64_t v = rng()() % ((1ull << 24) + 1);
  return static_cast<float>(static_cast<double>(v) / static_cast<double>(1ull << 24));
}

float Random::Range(float lo, float hi) {
  if (hi < lo) { float t = lo; lo = hi; hi = t; }
  return lo + (hi - lo) * value();
}

int Random::Range(int lo, int hi) {
  // Returning here draws nothing and keeps span above zero for the modulo.
  if (hi <= lo) return lo;
  // Subtracting in 64 bits keeps a span wider than an int from overflowing.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<int64_t>(rng()() % span));
}

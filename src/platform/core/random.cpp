/*
 * Draws all random numbers from one shared state of four 32-bit words. Seed fills the state,
 * NextU32 returns a value and advances it, and Value and both Range functions build on NextU32, so
 * a draw in one place shifts what later callers get.
 */
#include "platform/core/random.h"

namespace platform::random {
namespace {

std::uint32_t gState[4];

std::uint32_t Rotl(std::uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Seeds during static initialisation, because an all-zero state would make NextU32 return zero
// forever.
struct AutoSeed {
  AutoSeed() { Seed(0x5eed); }
} gAutoSeed;

}  // namespace

void Seed(std::uint64_t seed) {
  for (int i = 0; i < 4; i += 2) {
    std::uint64_t v = SplitMix(seed);
    gState[i] = static_cast<std::uint32_t>(v);
    gState[i + 1] = static_cast<std::uint32_t>(v >> 32);
  }
}

std::uint32_t NextU32() {
  const std::uint32_t result = Rotl(gState[1] * 5, 7) * 9;
  const std::uint32_t t = gState[1] << 9;
  gState[2] ^= gState[0];
  gState[3] ^= gState[1];
  gState[1] ^= gState[2];
  gState[0] ^= gState[3];
  gState[2] ^= t;
  gState[3] = Rotl(gState[3], 11);
  return result;
}

int Range(int minInclusive, int maxExclusive) {
  // An empty range draws nothing, so the sequence does not advance.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, since INT_MIN to INT_MAX would overflow an int. For Range(10, 14)
  // the span is 4, and a draw of 0x80000000 gives pick 2, so 12.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift keeps the bias below 2^-32 for every span the game uses.
  const std::uint64_t pick = (static_cast<std::uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick));
}

float Value() {
  // A float holds 24 bits exactly, and dividing by 2^24 - 1 makes 1.0 reachable.
  return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace platform::random

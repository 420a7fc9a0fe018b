#pragma once

#include <cstdint>

// Seeded pseudo-random numbers, the same sequence on every platform for one seed (xoshiro128**).
namespace platform::random {

void Seed(std::uint64_t seed);
std::uint32_t NextU32();
// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Uniform float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
float Value();  // [0, 1]

}  // namespace platform::random

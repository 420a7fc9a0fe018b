#pragma once

#include <cstdint>

// The integer hash every generated pattern of the world draws its randomness from, so one seed gives
// one world on every machine.
namespace terrain_gen {

inline std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// A hash as a number in 0..1.
inline float Unit(std::uint32_t h) {
  return static_cast<float>(h & 0xffffff) / 16777215.0f;
}

}  // namespace terrain_gen

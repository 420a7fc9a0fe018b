#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The island the game is flown over: heights, ground layers and planted trees, all worked out from
// fixed seeds so every build gets the same world.
namespace terrain_gen {

constexpr int kResolution = 257;       // samples a side (2^n + 1, as the terrain wants)
constexpr float kWorldSize = 8192.0f;  // metres a side
constexpr float kCell = kWorldSize / static_cast<float>(kResolution - 1);
constexpr float kOriginX = -4096.0f;   // world x of the first sample
constexpr float kOriginZ = -4096.0f;   // world z of the first sample
constexpr float kBaseHeight = -64.0f;  // world height of a black heightmap pixel
// Metres a white pixel stands above the base. Chosen so that pixel 4096 is exactly world height 0,
// where the airfield, the farmland and the town lie.
constexpr float kHeightRange = 65535.0f * 64.0f / 4096.0f;
constexpr float kSeaLevel = -4.0f;  // world height of the water plane

// One tree or bush, in the terrain's units: x and z as fractions of the world size, y as a fraction
// of the height range (where the centre of its mesh sits).
struct Plant {
  float x = 0, y = 0, z = 0;
  float width = 1, height = 1;
  int rotation = 0;  // degrees
  int prototype = 0;
};

struct Island {
  std::vector<std::uint16_t> height;               // kResolution^2, rows along z
  std::vector<std::array<std::uint8_t, 4>> splat;  // kResolution^2: grass, rock, sand, crop
  std::vector<Plant> trees;
  std::vector<Plant> bushes;
};

// World height in metres at world (x, z), before it is stored as a pixel.
float HeightAt(float x, float z);

Island Generate();

// World height of a stored pixel value.
inline float PixelToHeight(std::uint16_t p) {
  return kBaseHeight + static_cast<float>(p) / 65535.0f * kHeightRange;
}

}  // namespace terrain_gen

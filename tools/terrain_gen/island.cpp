#include "island.h"

#include <algorithm>
#include <cmath>

#include "hash.h"

namespace terrain_gen {
namespace {

float SmoothStep(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

float Mix(float a, float b, float t) {
  return a + (b - a) * t;
}

// Smooth value noise in 0..1.
float Value(float x, float y, std::uint32_t seed) {
  const float fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<std::int32_t>(fx), iy = static_cast<std::int32_t>(fy);
  float tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const float a = Unit(Hash(ix, iy, seed)), b = Unit(Hash(ix + 1, iy, seed));
  const float c = Unit(Hash(ix, iy + 1, seed)), d = Unit(Hash(ix + 1, iy + 1, seed));
  return Mix(Mix(a, b, tx), Mix(c, d, tx), ty);
}

float Fbm(float x, float y, std::uint32_t seed, int octaves, float gain = 0.5f) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += Value(x, y, seed + static_cast<std::uint32_t>(o) * 101u) * amp;
    norm += amp;
    amp *= gain;
    // Each octave turned a little, so the grid of the noise never lines up into visible rows.
    const float nx = x * 1.6f - y * 1.2f, ny = x * 1.2f + y * 1.6f;
    x = nx;
    y = ny;
  }
  return sum / norm;
}

// Sharp crests where the noise crosses its middle: mountain ridges, 0..1.
float Ridged(float x, float y, std::uint32_t seed, int octaves) {
  float sum = 0, amp = 1, norm = 0, weight = 1;
  for (int o = 0; o < octaves; ++o) {
    float n = 1.0f - std::abs(Value(x, y, seed + static_cast<std::uint32_t>(o) * 131u) * 2.0f - 1.0f);
    n = n * n * weight;
    weight = std::clamp(n * 1.5f, 0.0f, 1.0f);
    sum += n * amp;
    norm += amp;
    amp *= 0.5f;
    const float nx = x * 1.7f - y * 1.1f, ny = x * 1.1f + y * 1.7f;
    x = nx;
    y = ny;
  }
  return sum / norm;
}

// A flat area the relief gives way to: a rectangle at one height, blended out over `blend` metres.
struct Pad {
  float cx, cz, hx, hz, height, blend;
  float Weight(float x, float z) const {
    const float dx = std::max(0.0f, std::abs(x - cx) - hx), dz = std::max(0.0f, std::abs(z - cz) - hz);
    return 1.0f - SmoothStep(0.0f, blend, std::sqrt(dx * dx + dz * dz));
  }
  bool Inside(float x, float z, float margin) const {
    return std::abs(x - cx) <= hx + margin && std::abs(z - cz) <= hz + margin;
  }
};

// The home airfield and the airspace of the first missions: flat at height 0.
constexpr Pad kHome{100.0f, 0.0f, 2300.0f, 2000.0f, 0.0f, 700.0f};
// The coastal town, south-west.
constexpr Pad kTown{-2550.0f, -2500.0f, 380.0f, 380.0f, 0.0f, 350.0f};
// The highland strip, south-east: a plateau 40 m up, its runway along x.
constexpr Pad kHighland{1900.0f, -2800.0f, 720.0f, 230.0f, 40.0f, 320.0f};

// Metres inland from the shore; negative out at sea.
float Inland(float x, float z) {
  const float coastX =
      -3150.0f + 160.0f * std::sin(z / 700.0f + 0.5f) + 200.0f * (Fbm(z / 1100.0f, 9.1f, 41, 3) - 0.5f);
  // A rounded square of an island, its shore wandering in and out.
  const float ax = std::abs(x) / 4096.0f, az = std::abs(z) / 4096.0f;
  const float r = 4096.0f * std::pow(std::pow(ax, 6.0f) + std::pow(az, 6.0f), 1.0f / 6.0f);
  const float border = 4096.0f - r - 330.0f - 300.0f * Fbm(x / 1000.0f, z / 1000.0f, 53, 3);
  return std::min(x - coastX, border);
}

float RiverX(float z) {
  return 900.0f + 260.0f * std::sin(z / 520.0f) + 240.0f * (Fbm(z / 900.0f, 3.7f, 31, 3) - 0.5f);
}

// Share of a sample that belongs to the farmland: the flat home area and the town's fields.
float Farmland(float x, float z) {
  return std::max(kHome.Weight(x, z), kTown.Weight(x, z) * 0.8f) *
         SmoothStep(0.0f, 120.0f, Inland(x, z) - 200.0f);
}

bool InClearing(float x, float z) {
  // The runway's approach and climb-out corridor, the airfield's buildings, the town, the highland
  // strip: nothing may grow there.
  if (std::abs(x) < 500.0f && std::abs(z - 300.0f) < 2900.0f) return true;
  if (x > -260.0f && x < 200.0f && z > -300.0f && z < 500.0f) return true;
  if (kTown.Inside(x, z, 60.0f)) return true;
  if (kHighland.Inside(x, z, 150.0f)) return true;
  return false;
}

// Which kind of field a spot of farmland is, or -1 for plain grass.
int FieldKind(float x, float z) {
  const float a = 0.12f;  // fields run slightly across the runway, as old field lines do
  const float u = x * std::cos(a) + z * std::sin(a), v = -x * std::sin(a) + z * std::cos(a);
  const auto cu = static_cast<std::int32_t>(std::floor(u / 260.0f));
  const auto cv = static_cast<std::int32_t>(std::floor(v / 190.0f));
  const std::uint32_t h = Hash(cu, cv, 77) % 10;
  if (h < 3) return 0;  // ripe crop
  if (h < 5) return 1;  // ploughed
  if (h < 7) return 2;  // young crop
  return -1;
}

std::uint16_t ToPixel(float h) {
  const float p = (h - kBaseHeight) / kHeightRange * 65535.0f;
  return static_cast<std::uint16_t>(std::clamp(std::lround(p), 0L, 65535L));
}

struct Grid {
  const std::vector<std::uint16_t>& px;
  float At(int i, int j) const {
    i = std::clamp(i, 0, kResolution - 1);
    j = std::clamp(j, 0, kResolution - 1);
    return PixelToHeight(px[static_cast<std::size_t>(j * kResolution + i)]);
  }
  // Bilinear between samples, as the game samples the terrain.
  float Height(float x, float z) const {
    const float gx = std::clamp((x - kOriginX) / kCell, 0.0f, kResolution - 1.0f);
    const float gz = std::clamp((z - kOriginZ) / kCell, 0.0f, kResolution - 1.0f);
    const int i = std::min(static_cast<int>(gx), kResolution - 2),
              j = std::min(static_cast<int>(gz), kResolution - 2);
    const float tx = gx - static_cast<float>(i), tz = gz - static_cast<float>(j);
    return Mix(Mix(At(i, j), At(i + 1, j), tx), Mix(At(i, j + 1), At(i + 1, j + 1), tx), tz);
  }
  float Slope(float x, float z) const {
    const float gx = (Height(x + kCell, z) - Height(x - kCell, z)) / (2 * kCell);
    const float gz = (Height(x, z + kCell) - Height(x, z - kCell)) / (2 * kCell);
    return std::sqrt(gx * gx + gz * gz);
  }
};

Plant MakePlant(float x, float ground, float z, float centreAbove, float width, float height, int rotation,
                int prototype) {
  Plant p;
  p.x = (x - kOriginX) / kWorldSize;
  p.z = (z - kOriginZ) / kWorldSize;
  p.y = (ground + centreAbove - kBaseHeight) / kHeightRange;
  p.width = width;
  p.height = height;
  p.rotation = rotation;
  p.prototype = prototype;
  return p;
}

}  // namespace

float HeightAt(float x, float z) {
  // Rolling hills everywhere, mountains to the north and east with a river valley through the north.
  const float hills = 90.0f * std::max(0.0f, Fbm(x / 1400.0f, z / 1400.0f, 11, 5) - 0.3f);
  const float north = SmoothStep(2200.0f, 3300.0f, z), east = SmoothStep(2600.0f, 3500.0f, x);
  const float range = std::max(north, east);
  const float ridge = Ridged(x / 1700.0f, z / 1700.0f, 23, 5);
  float mountains = (120.0f + 780.0f * std::pow(ridge, 1.5f)) * range;
  const float valley = SmoothStep(70.0f, 480.0f, std::abs(x - RiverX(z)));
  mountains *= Mix(1.0f, valley, north * (1.0f - east));
  float h = hills + mountains;
  for (const Pad& pad : {kHome, kTown, kHighland})
    h = Mix(h, pad.height, pad.Weight(x, z));
  // Lookout Hill, straight past the home runway's north end: the old landmark every take-off faces.
  const float dHill = std::sqrt(x * x + (z - 2400.0f) * (z - 2400.0f)) / 480.0f;
  if (dHill < 1.0f) h = std::max(h, 245.0f * std::pow(1.0f - dHill * dHill, 1.2f));
  // The shore: a beach a metre above the water, the sea bed falling away offshore.
  const float s = Inland(x, z);
  if (s >= 0.0f) return Mix(-1.0f, h, SmoothStep(0.0f, 260.0f, s));
  return std::max(-62.0f, -1.0f + s * 0.1f);
}

Island Generate() {
  Island island;
  const std::size_t n = static_cast<std::size_t>(kResolution) * kResolution;
  island.height.resize(n);
  for (int j = 0; j < kResolution; ++j)
    for (int i = 0; i < kResolution; ++i)
      island.height[static_cast<std::size_t>(j * kResolution + i)] = ToPixel(
          HeightAt(kOriginX + static_cast<float>(i) * kCell, kOriginZ + static_cast<float>(j) * kCell));
  const Grid grid{island.height};

  island.splat.resize(n);
  for (int j = 0; j < kResolution; ++j)
    for (int i = 0; i < kResolution; ++i) {
      const float x = kOriginX + static_cast<float>(i) * kCell, z = kOriginZ + static_cast<float>(j) * kCell;
      const float h = grid.At(i, j), slope = grid.Slope(x, z);
      float rock =
          std::max(SmoothStep(0.45f, 0.85f, slope),
                   SmoothStep(380.0f, 620.0f, h + 80.0f * (Fbm(x / 300.0f, z / 300.0f, 5, 2) - 0.5f)));
      // Beaches and the sea bed; the farmland at the same height inland stays green.
      float sand =
          SmoothStep(2.5f, 0.2f, h) * (1.0f - SmoothStep(150.0f, 320.0f, Inland(x, z))) * (1.0f - rock);
      float crop = 0.0f;
      const float farm = Farmland(x, z) * (1.0f - sand) * (1.0f - rock);
      float grass = 1.0f - rock - sand;
      if (farm > 0.0f && !(std::abs(x) < 200.0f && z > -700.0f && z < 1300.0f)) {
        switch (FieldKind(x, z)) {
          case 0:
            crop += farm;
            break;
          case 1:
            crop += 0.35f * farm;
            rock += 0.45f * farm;
            sand += 0.2f * farm;
            break;
          case 2:
            crop += 0.45f * farm;
            break;
          default:
            break;
        }
        grass = std::max(0.0f, 1.0f - rock - sand - crop);
      }
      if (kTown.Inside(x, z, 0.0f)) {
        // Paved streets and yards between the houses.
        rock += 0.5f * grass;
        sand += 0.2f * grass;
        grass *= 0.3f;
      }
      const float sum = std::max(1e-4f, grass + rock + sand + crop);
      auto q = [&](float w) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(w / sum, 0.0f, 1.0f) * 255.0f));
      };
      island.splat[static_cast<std::size_t>(j * kResolution + i)] = {q(grass), q(rock), q(sand), q(crop)};
    }

  // Trees on a jittered grid wherever the forest noise is dense enough.
  constexpr float kTreeStep = 34.0f;
  const int steps = static_cast<int>(kWorldSize / kTreeStep);
  for (int b = 0; b < steps; ++b)
    for (int a = 0; a < steps; ++a) {
      const std::uint32_t r = Hash(a, b, 901);
      const float x = kOriginX + (static_cast<float>(a) + Unit(r)) * kTreeStep;
      const float z = kOriginZ + (static_cast<float>(b) + Unit(Hash(a, b, 902))) * kTreeStep;
      const float ground = grid.Height(x, z), slope = grid.Slope(x, z);
      if (ground < 2.0f || ground > 540.0f || slope > 0.6f || InClearing(x, z)) continue;
      const float farm = Farmland(x, z);
      if (farm > 0.3f && FieldKind(x, z) >= 0) continue;
      float density = SmoothStep(0.47f, 0.6f, Fbm(x / 800.0f, z / 800.0f, 61, 4));
      density *= Mix(1.0f, 0.35f, farm);  // woods in the farmland are small and thin
      if (Unit(Hash(a, b, 903)) >= density) continue;
      const bool conifer = ground > 160.0f || Unit(Hash(a, b, 904)) < 0.45f;
      const float w = 0.8f + 0.5f * Unit(Hash(a, b, 905)), hs = 0.8f + 0.6f * Unit(Hash(a, b, 906));
      const int rot = static_cast<int>(Hash(a, b, 907) % 360);
      if (conifer)
        island.trees.push_back(MakePlant(x, ground, z, 5.5f * hs - 0.6f - slope * 3.2f * w, w, hs, rot, 0));
      else
        island.trees.push_back(MakePlant(x, ground, z, 3.2f * hs - slope * 4.0f * w, w, hs, rot, 1));
    }

  // Bushes along the farmland and the airfields' edges, seen only up close.
  constexpr float kBushStep = 22.0f;
  const int bushSteps = static_cast<int>(kWorldSize / kBushStep);
  for (int b = 0; b < bushSteps; ++b)
    for (int a = 0; a < bushSteps; ++a) {
      const float x = kOriginX + (static_cast<float>(a) + Unit(Hash(a, b, 911))) * kBushStep;
      const float z = kOriginZ + (static_cast<float>(b) + Unit(Hash(a, b, 912))) * kBushStep;
      if (Farmland(x, z) < 0.5f || Unit(Hash(a, b, 913)) > 0.07f) continue;
      if (std::abs(x) < 120.0f && std::abs(z - 300.0f) < 1500.0f) continue;  // the runway and its verges
      const float ground = grid.Height(x, z);
      if (ground < 1.0f && ground > -0.5f) {
        const float s = 0.7f + 0.8f * Unit(Hash(a, b, 914));
        island.bushes.push_back(
            MakePlant(x, ground, z, 0.55f * s, s, s * 0.8f, static_cast<int>(Hash(a, b, 915) % 360), 0));
      }
    }
  return island;
}

}  // namespace terrain_gen

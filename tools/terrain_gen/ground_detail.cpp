#include "ground_detail.h"

#include <algorithm>
#include <cmath>

#include "hash.h"

namespace terrain_gen {
namespace {

constexpr float kTau = 6.2831853f;

// Value noise on a lattice of `period` cells across the tile, wrapping at its edges so the tile
// repeats without a seam. (u, v) are 0..1 across the tile, never negative.
float TileNoise(float u, float v, int period, std::uint32_t seed) {
  const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float tx = x - fx, ty = y - fy;
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  auto at = [&](int a, int b) { return Unit(Hash(a % period, b % period, seed)); };
  const float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
  const float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
  return top + (bottom - top) * sy;
}

// Octaves from `period` cells up, each twice as fine and `gain` as strong; about 0..1.
float TileFbm(float u, float v, int period, int octaves, float gain, std::uint32_t seed) {
  float sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += TileNoise(u, v, period << o, seed + static_cast<std::uint32_t>(o) * 101u) * amp;
    norm += amp;
    amp *= gain;
  }
  return sum / norm;
}

// Only features well under a metre: larger ones would make each repeat of the tile recognisable, and
// the ground's own colours already vary over the metres above that.
float Grass(float u, float v) {
  // Tufts a hand or two across and a blade-fine speckle.
  const float tufts = TileFbm(u, v, 24, 3, 0.6f, 12);
  const float blades = TileNoise(u, v, 128, 13);
  return 0.65f * tufts + 0.35f * blades;
}

float Rock(float u, float v) {
  // Ridged noise gives thin dark cracks through a grainy face.
  const float ridges = 1.0f - std::abs(TileFbm(u, v, 16, 2, 0.5f, 21) * 2.0f - 1.0f);
  const float cracks = std::pow(ridges, 8.0f);
  const float face = TileFbm(u, v, 32, 3, 0.6f, 22);
  return 0.6f * face - 0.5f * cracks + 0.2f * TileNoise(u, v, 128, 23);
}

float Sand(float u, float v) {
  // Small wind ripples, bent a little, over a fine grain. Whole ripples fit the tile, so it still wraps.
  const float warp = TileFbm(u, v, 8, 2, 0.5f, 31);
  const float ripples = std::sin(kTau * (u * 20.0f + v * 4.0f + warp * 1.5f));
  return 0.3f * ripples * 0.5f + 0.45f * TileNoise(u, v, 128, 32) + 0.25f * TileFbm(u, v, 32, 2, 0.5f, 33);
}

float Crop(float u, float v) {
  // Rows of plants half a metre apart, broken up along the rows.
  const float rows = std::sin(kTau * v * 16.0f);
  const float plants = TileFbm(u, v, 32, 2, 0.5f, 41);
  return 0.45f * rows * 0.5f + 0.35f * plants + 0.2f * TileNoise(u, v, 128, 42);
}

// Scales a raw pattern to the wanted spread about 128 and moves its mean onto 128 exactly enough that
// the 8-bit pixels average 128 to within half a step.
void Normalise(std::vector<float>& raw, float spread, std::vector<std::array<std::uint8_t, 4>>& out,
               int channel) {
  double mean = 0, var = 0;
  for (float f : raw)
    mean += f;
  mean /= static_cast<double>(raw.size());
  for (float f : raw)
    var += (f - mean) * (f - mean);
  const double scale = spread / std::sqrt(std::max(var / static_cast<double>(raw.size()), 1e-12));
  double shift = 128.0;
  // Clamping at 0 and 255 moves the mean a little; a few rounds of nudging take it back.
  for (int round = 0; round < 8; ++round) {
    double sum = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const double p = std::clamp(std::round((raw[i] - mean) * scale + shift), 0.0, 255.0);
      out[i][static_cast<std::size_t>(channel)] = static_cast<std::uint8_t>(p);
      sum += p;
    }
    const double off = sum / static_cast<double>(raw.size()) - 128.0;
    if (std::abs(off) < 0.05) break;
    shift -= off;
  }
}

}  // namespace

std::vector<std::array<std::uint8_t, 4>> GroundDetail() {
  constexpr std::size_t kPixels = static_cast<std::size_t>(kDetailSize) * kDetailSize;
  std::vector<std::array<std::uint8_t, 4>> out(kPixels);
  using Pattern = float (*)(float, float);
  constexpr Pattern kPatterns[4] = {Grass, Rock, Sand, Crop};
  // Spread (standard deviation, of 255) per layer: sand is the smoothest ground, rock the roughest.
  constexpr float kSpread[4] = {30.0f, 34.0f, 20.0f, 28.0f};
  std::vector<float> raw(kPixels);
  for (int c = 0; c < 4; ++c) {
    for (int y = 0; y < kDetailSize; ++y)
      for (int x = 0; x < kDetailSize; ++x)
        raw[static_cast<std::size_t>(y * kDetailSize + x)] = kPatterns[c](
            (static_cast<float>(x) + 0.5f) / kDetailSize, (static_cast<float>(y) + 0.5f) / kDetailSize);
    Normalise(raw, kSpread[c], out, c);
  }
  return out;
}

}  // namespace terrain_gen

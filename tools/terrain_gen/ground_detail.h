#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The close-up ground detail: one small pattern per ground layer, tiled many times over the terrain.
namespace terrain_gen {

constexpr int kDetailSize = 256;  // pixels a side; the pattern repeats seamlessly across its edges

// kDetailSize^2 pixels, rows top first, one pattern per channel in the splat map's layer order: grass
// tufts, rock cracks, sand ripples, crop furrows. Every channel averages 128 so the ground shader can
// scale the layer's own colour around 1: a tinted or swapped ground keeps its colour, and the far mip
// levels, which average the pattern away, leave it unchanged.
std::vector<std::array<std::uint8_t, 4>> GroundDetail();

}  // namespace terrain_gen

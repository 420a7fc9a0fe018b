#pragma once

#include <string>

#include "island.h"

namespace terrain_gen {

// The "World/Terrain" template text: the ground (heightmap, splat and close-up detail files named
// relative to content/textures), its collider, its layers, tree and bush kinds and every planted
// instance.
std::string TerrainTemplate(const Island& island, const std::string& heightmapName,
                            const std::string& splatName, const std::string& detailName);

}  // namespace terrain_gen

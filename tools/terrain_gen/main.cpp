// Writes the island: skylark_terrain_gen CONTENT_DIR
//   CONTENT_DIR/textures/world/island_height.png  16-bit heights
//   CONTENT_DIR/textures/world/island_splat.png   ground layer weights
//   CONTENT_DIR/textures/world/ground_detail.png  the close-up pattern of each ground layer, tiled
//   CONTENT_DIR/resources/World/Terrain.json      the terrain template with its trees and bushes
// The output is the same on every run; the files are committed, so the game needs no build step.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "ground_detail.h"
#include "island.h"
#include "png_writer.h"
#include "terrain_template.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s CONTENT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path content = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(content / "textures" / "world", ec);
  const terrain_gen::Island island = terrain_gen::Generate();
  std::string error;
  if (!terrain_gen::WriteGrey16Png((content / "textures/world/island_height.png").string(),
                                   terrain_gen::kResolution, island.height, &error) ||
      !terrain_gen::WriteRgbaPng((content / "textures/world/island_splat.png").string(),
                                 terrain_gen::kResolution, island.splat, &error) ||
      !terrain_gen::WriteRgbaPng((content / "textures/world/ground_detail.png").string(),
                                 terrain_gen::kDetailSize, terrain_gen::GroundDetail(), &error)) {
    std::fprintf(stderr, "terrain_gen: %s\n", error.c_str());
    return 1;
  }
  const std::filesystem::path json = content / "resources/World/Terrain.json";
  std::ofstream out(json, std::ios::binary);
  out << terrain_gen::TerrainTemplate(island, "world/island_height.png", "world/island_splat.png",
                                      "world/ground_detail.png");
  out.close();
  if (!out) {
    std::fprintf(stderr, "terrain_gen: %s: write failed\n", json.string().c_str());
    return 1;
  }
  std::printf("terrain_gen: %zu trees, %zu bushes\n", island.trees.size(), island.bushes.size());
  return 0;
}

/*
 * Builds the terrain object's JSON by appending to one string from the first brace to the last, so
 * statement order is output order. Number fixes the decimals of each measure, and Plants turns the
 * island's trees and bushes into arrays. Heights and splat weights stay in their image files,
 * which the text only names.
 */
#include "terrain_template.h"

#include <cstdio>

namespace terrain_gen {
namespace {

std::string Number(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

void Plants(std::string& out, const std::vector<Plant>& plants) {
  out += "[\n";
  for (std::size_t i = 0; i < plants.size(); ++i) {
    const Plant& p = plants[i];
    // Readers get no keys, so the order of the seven values matters. Six decimals of a fraction of
    // 8192 m place a plant to within about 4 mm.
    out += "     [" + Number(p.x, 6) + ", " + Number(p.y, 6) + ", " + Number(p.z, 6) + ", " +
           Number(p.width, 2) + ", " + Number(p.height, 2) + ", " + std::to_string(p.rotation) + ", " +
           std::to_string(p.prototype) + "]";
    // JSON allows no comma after the last entry; an empty list still closes as a valid empty
    // array.
    out += i + 1 < plants.size() ? ",\n" : "\n";
  }
  out += "    ]";
}

}  // namespace

std::string TerrainTemplate(const Island& island, const std::string& heightmapName,
                            const std::string& splatName, const std::string& detailName) {
  // 65535 * 64 / 4096 = 1023.984375, which six decimals hold exactly. The terrain size and the
  // collider's heightScale share this string, so they cannot drift apart.
  const std::string range = Number(kHeightRange, 6);
  std::string out;
  out += "{\n \"object\": {\n  \"name\": \"Terrain\",\n  \"layer\": 1,\n";
  out += "  \"position\": [" + Number(kOriginX, 1) + ", " + Number(kBaseHeight, 1) + ", " +
         Number(kOriginZ, 1) + "],\n";
  out += "  \"components\": [\n   {\n    \"type\": \"Terrain\",\n";
  out += "    \"size\": [" + Number(kWorldSize, 1) + ", " + range + ", " + Number(kWorldSize, 1) + "],\n";
  // Names go in unescaped, so they must contain no quotes or backslashes.
  out += "    \"heightmap\": \"" + heightmapName + "\",\n";
  out += "    \"splatmap\": \"" + splatName + "\",\n";
  out += "    \"groundDetailTexture\": \"" + detailName + "\",\n";
  // Plain colours: the ground shader then works everything out per vertex, reading only the close-up
  // detail per pixel, and only near the camera.
  out += R"(    "layers": [
     {"color": [0.32, 0.5, 0.22, 1], "tileSize": 12},
     {"color": [0.46, 0.43, 0.39, 1], "tileSize": 16},
     {"color": [0.8, 0.74, 0.55, 1], "tileSize": 10},
     {"color": [0.66, 0.58, 0.28, 1], "tileSize": 14}
    ],
    "groundDetailTileSize": 8,
    "groundDetailDistance": 150,
    "groundDetailStrength": [1, 1, 1, 1],
    "treeDistance": 900,
    "detailObjectDistance": 100,
    "heightmapPixelError": 5,
    "treePrototypes": [
     {"mesh": {"shape": "cone", "radius": 3.2, "height": 11, "segments": 6, "color": [46, 86, 50, 255]}, "material": "lit"},
     {"mesh": {"shape": "sphere", "radius": 4, "segments": 6, "color": [76, 120, 52, 255]}, "material": "lit"}
    ],
    "detailPrototypes": [
     {"mesh": {"shape": "sphere", "radius": 1.1, "segments": 5, "color": [70, 104, 48, 255]}, "material": "lit"}
    ],
)";
  // A tree's last value indexes treePrototypes above: 0 the cone, 1 the sphere. Generate() lifts
  // cones by 5.5 times their height scale, half the mesh height of 11, so change both together.
  out += "    \"treeInstances\": ";
  Plants(out, island.trees);
  out += ",\n    \"detailInstances\": ";
  Plants(out, island.bushes);
  out += "\n   },\n";
  out += "   {\n    \"type\": \"HeightfieldCollider\",\n    \"heightmap\": \"" + heightmapName +
         "\",\n    \"heightScale\": " + range + ",\n    \"cellSize\": " + Number(kCell, 1) + "\n   },\n";
  out += "   {\n    \"type\": \"TerrainQualitySettings\"\n   }\n  ]\n }\n}\n";
  return out;
}

}  // namespace terrain_gen

#include <cmath>
#include <string>

#include <gtest/gtest.h>
#include <stb_image.h>

#include "platform/render/terrain.h"

#include "ground_detail.h"
#include "island.h"
#include "world_fixture.h"

namespace {

// The committed island is what the generator makes: a change to the generator that was not re-run
// (or a hand edit of its output) shows up here.
class WorldGenerator : public WorldFixture {};

TEST_F(WorldGenerator, TheCommittedIslandIsTheGeneratorsOutput) {
  const terrain_gen::Island island = terrain_gen::Generate();
  const std::string file = SKYLARK_SOURCE_DIR "/content/textures/world/island_height.png";
  int w = 0, h = 0, n = 0;
  stbi_us* px = stbi_load_16(file.c_str(), &w, &h, &n, 1);
  ASSERT_NE(px, nullptr) << file;
  ASSERT_EQ(w, terrain_gen::kResolution);
  ASSERT_EQ(h, terrain_gen::kResolution);
  int differing = 0;
  for (std::size_t i = 0; i < island.height.size(); ++i)
    differing += px[i] != island.height[i];
  stbi_image_free(px);
  EXPECT_EQ(differing, 0);

  platform::SceneObject* root = Place("World/Terrain");
  ASSERT_NE(root, nullptr);
  const auto* terrain = root->GetComponent<platform::render::Terrain>();
  ASSERT_EQ(terrain->treeInstances.size(), island.trees.size());
  ASSERT_EQ(terrain->detailInstances.size(), island.bushes.size());
  for (std::size_t i = 0; i < island.trees.size(); i += 97) {
    EXPECT_NEAR(terrain->treeInstances[i].position.x, island.trees[i].x, 1e-5f);
    EXPECT_NEAR(terrain->treeInstances[i].position.y, island.trees[i].y, 1e-5f);
    EXPECT_EQ(terrain->treeInstances[i].prototypeIndex, island.trees[i].prototype);
  }
}

// The close-up ground detail the island names is the generator's, and fit to tile: each layer's pattern
// averages 128 (so the ground keeps its colour near and far) and runs on across the tile's edges as it
// does inside, so no seam shows every repeat.
TEST_F(WorldGenerator, TheGroundDetailIsTheGeneratorsOutputAndTilesWithoutASeam) {
  const auto detail = terrain_gen::GroundDetail();
  const int size = terrain_gen::kDetailSize;
  platform::SceneObject* root = Place("World/Terrain");
  ASSERT_NE(root, nullptr);
  const auto* terrain = root->GetComponent<platform::render::Terrain>();
  ASSERT_EQ(terrain->groundDetailTexture, "world/ground_detail.png");
  const std::string file = SKYLARK_SOURCE_DIR "/content/textures/" + terrain->groundDetailTexture;
  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr) << file;
  ASSERT_EQ(w, size);
  ASSERT_EQ(h, size);
  int differing = 0;
  for (std::size_t i = 0; i < detail.size(); ++i)
    for (std::size_t c = 0; c < 4; ++c)
      differing += px[i * 4 + c] != detail[i][c];
  stbi_image_free(px);
  EXPECT_EQ(differing, 0);

  auto at = [&](int x, int y, int c) {
    return static_cast<double>(detail[static_cast<std::size_t>(y * size + x)][static_cast<std::size_t>(c)]);
  };
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(c);
    double sum = 0, inside = 0, across = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        sum += at(x, y, c);
    EXPECT_NEAR(sum / (size * size), 128.0, 0.5);
    // Mean step between neighbouring pixels, inside the tile and across its edges (both ways).
    for (int i = 0; i < size; ++i) {
      across += std::abs(at(size - 1, i, c) - at(0, i, c)) + std::abs(at(i, size - 1, c) - at(i, 0, c));
      inside += std::abs(at(size / 2 - 1, i, c) - at(size / 2, i, c)) +
                std::abs(at(i, size / 2 - 1, c) - at(i, size / 2, c));
    }
    EXPECT_LT(across, inside * 1.5 + size) << "a seam at the tile's edge";
  }
}

// Heights sit on whole pixels where the game needs exact ground: the airfields and the farmland.
TEST_F(WorldGenerator, FlatAreasLandOnExactHeights) {
  EXPECT_NEAR(terrain_gen::PixelToHeight(4096), 0.0f, 1e-4f);
  EXPECT_NEAR(terrain_gen::HeightAt(0, 300), 0.0f, 1e-6f);
  EXPECT_NEAR(terrain_gen::HeightAt(1900, -2800), 40.0f, 1e-6f);
  EXPECT_LT(terrain_gen::HeightAt(-3900, 0), terrain_gen::kSeaLevel);  // the west coast's sea
}

}  // namespace

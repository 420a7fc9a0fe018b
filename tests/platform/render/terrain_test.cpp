#include "platform/render/terrain.h"

#include <cmath>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/core/world.h"

using namespace platform;
using namespace platform::render;

namespace {

struct TerrainTest : ::testing::Test {
  World world;
  Terrain* terrain = nullptr;
  void SetUp() override {
    auto& o = world.CreateScene("S").CreateObject("Ground");
    o.GetTransform().localPosition = {100.0f, 5.0f, -50.0f};
    terrain = o.AddComponent<Terrain>();
    terrain->size = {20.0f, 10.0f, 20.0f};
    // 3x3 samples: a ramp rising along x from 0 to 1, flat along z.
    ASSERT_TRUE(terrain->SetHeights(3, {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1}));
  }
};

TEST_F(TerrainTest, SampleHeightInterpolatesInWorldSpaceAndClampsAtTheEdge) {
  struct Case {
    float x, z, height;
  } cases[] = {
      {100, -50, 5},                   // corner: the object's height
      {110, -40, 10},                  // middle sample: half of size.y above
      {120, -30, 15},                  // far corner
      {105, -45, 7.5f}, {90, -60, 5},  // outside: the nearest edge
      {200, 0, 15},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(terrain->SampleHeight(c.x, c.z), c.height, 1e-4f) << c.x << "," << c.z;
  const glm::vec3 n = terrain->SampleNormal(110, -40);
  EXPECT_NEAR(n.x, -0.5f / std::sqrt(1.25f), 1e-4f);  // rises 10 m over 20 m along x
  EXPECT_NEAR(n.z, 0.0f, 1e-5f);
}

TEST_F(TerrainTest, BadHeightDataIsRefusedWithOneLineAndTheOldHeightsKept) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("terrain-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::uint8_t fourByFour[16] = {};
  stbi_write_png((dir / "even.png").string().c_str(), 4, 4, 1, fourByFour, 4);
  ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0600), 0);  // would block a plain open for ever
  const std::vector<std::uint8_t> wide(4097u * 4097u, 0);
  stbi_write_png((dir / "wide.png").string().c_str(), 4097, 4097, 1, wide.data(), 4097);
  struct Case {
    std::function<bool()> load;
    std::string mentions;
  } cases[] = {
      {[&] { return terrain->SetHeights(4, std::vector<float>(16)); }, "resolution 4"},
      {[&] { return terrain->SetHeights(3, std::vector<float>(8)); }, "8 samples"},
      {[&] { return terrain->LoadHeightmap(dir / "missing.png"); }, "missing.png"},
      {[&] { return terrain->LoadHeightmap(dir / "even.png"); }, "4x4"},
      {[&] { return terrain->LoadHeightmap(dir / "fifo.png"); }, "fifo.png is not a regular file"},
      {[&] { return terrain->LoadHeightmap(dir / "wide.png"); },
       "beyond the 2049 pixel limit of a heightmap"},
      {[&] { return terrain->LoadSplatmap(dir / "wide.png"); }, "4097x4097 is beyond the 4096 pixel limit"},
  };
  for (const Case& c : cases) {
    log::Capture capture;
    EXPECT_FALSE(c.load());
    ASSERT_EQ(capture.Count(log::Level::Error), 1);
    EXPECT_NE(capture.Lines()[0].text.find(c.mentions), std::string::npos) << capture.Lines()[0].text;
    EXPECT_NEAR(terrain->SampleHeight(110, -40), 10.0f, 1e-4f);
  }
  // A good 8-bit grey file loads too (it is widened to 16 bits).
  const std::uint8_t ramp[9] = {0, 0, 0, 255, 255, 255, 255, 255, 255};
  stbi_write_png((dir / "ramp.png").string().c_str(), 3, 3, 1, ramp, 3);
  EXPECT_TRUE(terrain->LoadHeightmap(dir / "ramp.png"));
  EXPECT_NEAR(terrain->SampleHeight(110, -30), 15.0f, 1e-3f);
  EXPECT_NEAR(terrain->SampleHeight(110, -50), 5.0f, 1e-3f);
  std::filesystem::remove_all(dir);
}

TEST_F(TerrainTest, HighestGroundAtBoundsTheGroundAtEveryLevelOfDetail) {
  // 33x33 samples, flat but for one peak: every level's cell around it rises to it, and the ground
  // elsewhere stays flat.
  std::vector<float> h(33 * 33, 0.0f);
  h[8 * 33 + 8] = 1.0f;
  ASSERT_TRUE(terrain->SetHeights(33, h));
  const float cell = 20.0f / 32.0f;
  auto at = [&](float cx, float cz) { return terrain->HighestGroundAt(100 + cx * cell, -50 + cz * cell); };
  EXPECT_FLOAT_EQ(at(8.5f, 8.5f), 15.0f);
  EXPECT_FLOAT_EQ(at(15.5f, 15.5f), 15.0f) << "the coarsest cell around it reaches the peak";
  EXPECT_FLOAT_EQ(at(16.5f, 16.5f), 5.0f) << "a cell apart from it at every level";
  EXPECT_FLOAT_EQ(terrain->LowestGround(), 5.0f);
}

TEST_F(TerrainTest, DrawnGroundTopNearTheEyeCountsOnlyTheLevelDrawnAndTheSlopeWithinReach) {
  // 33x33 samples 0.625 m apart, flat at 5 m but for one 15 m peak. The eye is 1 m up, 0.9 m along x
  // and z from the peak, in its own chunk, which is drawn at the finest level unless the quality
  // setting caps it: there the peak's coarse cell slopes down over the eye.
  std::vector<float> h(33 * 33, 0.0f);
  h[8 * 33 + 8] = 1.0f;
  ASSERT_TRUE(terrain->SetHeights(33, h));
  const float cell = 20.0f / 32.0f;
  const glm::vec3 eye(100 + 9.5f * cell, 6.0f, -50 + 9.5f * cell);
  EXPECT_FLOAT_EQ(terrain->DrawnGroundTopNear(eye, 0.2f), 5.0f) << "the fine cell around the eye is flat";
  EXPECT_FLOAT_EQ(terrain->HighestGroundAt(eye.x, eye.z), 15.0f);
  terrain->heightmapMaximumLOD = 3;
  // The coarse plane: 10 m over 5 m down each axis, 1.5/8 of the way from the peak along both.
  const float plane = 5.0f + 10.0f * (1.0f - 2.0f * 1.5f / 8.0f), slope = std::sqrt(2.0f) * 10.0f / 5.0f;
  EXPECT_NEAR(terrain->DrawnGroundTopNear(eye, 0.2f), plane + slope * 0.2f, 1e-3f);
  terrain->heightmapMaximumLOD = 0;
  // The fixture's ramp: 10 m up over 20 m along x, so within 0.5 m the ground rises 0.25 m at most.
  ASSERT_TRUE(terrain->SetHeights(3, {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1}));
  EXPECT_NEAR(terrain->DrawnGroundTopNear({107, 20, -45}, 0.5f), terrain->SampleHeight(107, -45) + 0.25f,
              1e-3f);
}

TEST_F(TerrainTest, SkirtsInsideTheTerrainHangJustBelowTheirEdgeAndAtItsBorderBelowTheChunk) {
  // 2 x 2 chunks of flat ground 5 m up with a pit down to 0 m inside the first chunk, away from its
  // edges. A crack against a neighbour lies between heights of the edge, so the skirts between chunks
  // need reach only 1 m under the flat edge; those on the terrain's border close off its side below
  // the pit.
  std::vector<float> h(33 * 33, 0.5f);
  h[8 * 33 + 8] = 0.0f;
  ASSERT_TRUE(terrain->SetHeights(33, h));
  const Terrain::Chunk& first = terrain->Chunks()[0];
  for (int lod = 0; lod < Terrain::kLodLevels; ++lod) {
    SCOPED_TRACE(lod);
    const Mesh& m = *first.lods[static_cast<std::size_t>(lod)];
    const std::size_t n = 16u >> lod, surface = (n + 1) * (n + 1);
    ASSERT_EQ(m.vertices.size(), surface + 4 * 2 * n);
    for (std::size_t side = 0; side < 4; ++side) {
      const bool border = side == Terrain::kLowZ || side == Terrain::kLowX;
      for (std::size_t i = 0; i < 2 * n; ++i) {
        const float y = m.vertices[surface + side * 2 * n + i].y;
        if (border)
          EXPECT_LT(y, 0.0f) << "side " << side;
        else
          EXPECT_FLOAT_EQ(y, 4.0f) << "side " << side;
      }
    }
  }
}

TEST_F(TerrainTest, ChunksCoverTheTerrainAndCoarsenWithDistance) {
  terrain->GenerateHeights(65, 3);
  terrain->size = {640.0f, 50.0f, 640.0f};
  const auto& chunks = terrain->Chunks();
  ASSERT_EQ(chunks.size(), 16u);  // 64 cells a side in chunks of 16
  for (const auto& c : chunks) {
    const Mesh& fine = *c.lods[0];
    const Mesh& coarse = *c.lods[3];
    EXPECT_GT(fine.TriangleCount(), coarse.TriangleCount());
    // Every surface vertex (skirts hang lower) sits on the sampled ground.
    const glm::vec3 origin(100.0f, 5.0f, -50.0f);
    for (std::size_t i = 0; i < 17 * 17; ++i) {
      const glm::vec3 p = fine.vertices[i] + origin;
      ASSERT_NEAR(p.y, terrain->SampleHeight(p.x, p.z), 1e-3f);
    }
  }
  // With back faces culled, every face must look up (ground) or out of its chunk (skirts).
  for (const auto& c : chunks)
    for (const auto& lod : c.lods) {
      const Mesh& m = *lod;
      const glm::vec3 centre = c.center - glm::vec3(100.0f, 5.0f, -50.0f);
      for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const glm::vec3 a = m.vertices[m.indices[i]], b = m.vertices[m.indices[i + 1]],
                        d = m.vertices[m.indices[i + 2]];
        const glm::vec3 n = glm::cross(b - a, d - a);
        glm::vec3 out = (a + b + d) / 3.0f - centre;
        out.y = 0;
        ASSERT_TRUE(n.y > 0 || glm::dot(n, out) > 0) << "face " << i / 3;
      }
    }
  int last = -1;
  for (float d : {0.0f, 300.0f, 800.0f, 2000.0f, 9000.0f}) {
    const int lod = terrain->LodFor(d);
    EXPECT_GE(lod, last);
    last = lod;
  }
  EXPECT_EQ(terrain->LodFor(0.0f), 0);
  EXPECT_EQ(last, Terrain::kLodLevels - 1);
  terrain->heightmapMaximumLOD = 2;
  EXPECT_EQ(terrain->LodFor(0.0f), 2) << "the quality setting caps the finest level";
}

}  // namespace

namespace {

TEST_F(TerrainTest, GeneratedLayerWeightsFollowTheHeightsAndRideOnTheVertices) {
  // Flat and low: sand (layer 2) everywhere; flat and high: snow (layer 3).
  ASSERT_TRUE(terrain->SetHeights(3, std::vector<float>(9, 0.0f)));
  EXPECT_GT(terrain->SplatAt(0.5f, 0.5f).b, 200);
  EXPECT_EQ(terrain->Chunks()[0].lods[0]->colors[0], terrain->SplatAt(0, 0));
  ASSERT_TRUE(terrain->SetHeights(3, std::vector<float>(9, 1.0f)));
  EXPECT_GT(terrain->SplatAt(0.5f, 0.5f).a, 200) << "new heights, new weights";
  EXPECT_GT(terrain->Chunks()[0].lods[0]->colors[0].a, 200);
  // Weights given by scene data stay, whatever the heights do.
  terrain->SetSplat(1, 1, {{0, 255, 0, 0}});
  terrain->GenerateHeights(9, 4);
  EXPECT_EQ(terrain->SplatAt(0.3f, 0.7f), glm::u8vec4(0, 255, 0, 0));
  EXPECT_EQ(terrain->Chunks()[0].lods[0]->colors[5], glm::u8vec4(0, 255, 0, 0));
}

}  // namespace

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/render_settings.h"

#include "gl_fixture.h"
#include "sample_scene.h"

using namespace platform;
using namespace platform::render;

namespace {

constexpr const char* kDetail = "world/ground_detail.png";

// Flat ground at y = 50, seen from 20 m above it looking ahead and down, across the ground's x and z: the
// bottom rows of the picture show ground 25-40 m away, the rows just under the horizon ground more than
// 500 m away, far past the detail's reach.
struct GroundDetailTest : GlFixture {
  GroundDetailTest() : GlFixture({480, 270}) {}

  struct Patch {
    glm::vec3 mean{0.0f};
    float spread = 0;  // standard deviation of the luminance, of 255
  };

  Terrain* terrain = nullptr;

  void SetUp() override {
    GlFixture::SetUp();
    SetQualityLevel(2);
    Scene& s = world.CreateScene("S");
    terrain = sample::AddTerrain(s, 2000.0f, 65);
    terrain->size.y = 100.0f;
    ASSERT_TRUE(terrain->SetHeights(65, std::vector<float>(65 * 65, 0.5f)));
    terrain->groundDetailTexture = kDetail;
    sample::AddSun(s);
    sample::AddCamera(s, {0, 70, 0}, {60, 50, 104});
  }
  void TearDown() override {
    SetQualityLevel(2);
    GlFixture::TearDown();
  }

  // Every pixel of the ground in one layer, `layer` 0..3.
  void OneLayer(int layer) {
    glm::u8vec4 w(0);
    w[layer] = 255;
    terrain->SetSplat(2, 2, std::vector<glm::u8vec4>(4, w));
  }

  Patch Measure(const std::vector<std::uint8_t>& px, int y0, int y1) const {
    Patch p;
    double sum = 0, sum2 = 0;
    glm::dvec3 rgb(0.0);
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = size_.x / 8; x < size_.x - size_.x / 8; ++x) {
        const glm::dvec3 c(glm::vec3(At(px, x, y)));
        const double l = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
        rgb += c;
        sum += l;
        sum2 += l * l;
        ++n;
      }
    p.mean = glm::vec3(rgb / static_cast<double>(n));
    const double mean = sum / n;
    p.spread = static_cast<float>(std::sqrt(std::max(0.0, sum2 / n - mean * mean)));
    return p;
  }
  // Rows of the picture, from the top.
  int Row(float fraction) const { return static_cast<int>(fraction * static_cast<float>(size_.y)); }
  int FarTop() const { return Row(0.378f); }
  int FarBottom() const { return Row(0.41f); }
  Patch Near(const std::vector<std::uint8_t>& px) const { return Measure(px, Row(0.83f), size_.y); }
  Patch Far(const std::vector<std::uint8_t>& px) const { return Measure(px, FarTop(), FarBottom()); }

  // The picture with the detail as set, and the same picture with none.
  std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> WithAndWithout() {
    auto with = Frame();
    const std::string name = terrain->groundDetailTexture;
    terrain->groundDetailTexture.clear();
    auto without = Frame();
    terrain->groundDetailTexture = name;
    return {with, without};
  }

  int MaxDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int y0,
                    int y1) const {
    int most = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < size_.x; ++x)
        for (int c = 0; c < 3; ++c)
          most = std::max(most, std::abs(int(At(a, x, y)[c]) - int(At(b, x, y)[c])));
    return most;
  }
};

TEST_F(GroundDetailTest, EveryLayerShowsDetailCloseUpAndNoneFarAway) {
  if (const char* dir = std::getenv("SKYLARK_DETAIL_SHOTS")) {
    Frame();
    renderer->Screenshot(std::string(dir) + "/ground_detail_test.png");
  }
  const char* names[] = {"grass", "rock", "sand", "crop"};
  for (int layer = 0; layer < 4; ++layer) {
    SCOPED_TRACE(names[layer]);
    OneLayer(layer);
    const auto [with, without] = WithAndWithout();
    const Patch nearWith = Near(with), nearWithout = Near(without);
    const Patch farWith = Far(with), farWithout = Far(without);
    EXPECT_LT(nearWithout.spread, 1.5f) << "flat, evenly lit ground is one colour without detail";
    EXPECT_GT(nearWith.spread, 4.0f + 3.0f * nearWithout.spread) << "close up the detail shows";
    // Far away the detail is gone: the same pixels as without it, so no tiling can show there.
    EXPECT_LE(MaxDifference(with, without, FarTop(), FarBottom()), 1);
    EXPECT_NEAR(farWith.spread, farWithout.spread, 0.5f);
    // The detail scales the ground's colour around 1: close up its average stays the ground's own.
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(nearWith.mean[c], nearWithout.mean[c], 0.04f * nearWithout.mean[c] + 1.0f) << c;
  }
}

TEST_F(GroundDetailTest, TintedGroundKeepsItsColourUnderTheDetail) {
  // Looks that tint or swap the ground's colours (snow, night, desert) keep them: the detail only
  // scales what is there.
  struct Tint {
    const char* look;
    glm::vec4 color;
  };
  const Tint tints[] = {{"snow", {0.74f, 0.78f, 0.86f, 1}},
                        {"night", {0.10f, 0.12f, 0.22f, 1}},
                        {"desert", {0.78f, 0.62f, 0.38f, 1}}};
  OneLayer(0);
  for (const Tint& t : tints) {
    SCOPED_TRACE(t.look);
    terrain->layers[0].color = t.color;
    const auto [with, without] = WithAndWithout();
    const Patch a = Near(with), b = Near(without);
    EXPECT_GT(a.spread, 1.0f + 0.03f * (b.mean.r + b.mean.g + b.mean.b) / 3.0f) << "the detail shows";
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(a.mean[c], b.mean[c], 0.04f * b.mean[c] + 1.0f) << c;
  }
}

TEST_F(GroundDetailTest, TheCheapestQualityAndBadDetailDataDrawThePlainGround) {
  terrain->groundDetailTexture.clear();
  const auto plain = Frame();
  struct Case {
    const char* what;
    int quality;
    std::string texture;
    float tileSize, distance, strength;
    bool errorLine;
  };
  const Case cases[] = {
      {"lowest quality level", 0, kDetail, 8, 300, 1, false},
      {"strength zero on the ground's layer", 2, kDetail, 8, 300, 0, false},
      {"missing picture", 2, "world/no_such_detail.png", 8, 300, 1, true},
      {"tile size zero", 2, kDetail, 0, 300, 1, true},
      {"distance not a number", 2, kDetail, 8, std::nanf(""), 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetQualityLevel(c.quality);
    terrain->groundDetailTexture = c.texture;
    terrain->groundDetailTileSize = c.tileSize;
    terrain->groundDetailDistance = c.distance;
    terrain->groundDetailStrength = {c.strength, 1, 1, 1};
    log::Capture capture;
    std::vector<std::uint8_t> px;
    for (int i = 0; i < 3; ++i)
      px = Frame();
    EXPECT_EQ(capture.Count(log::Level::Error), c.errorLine ? 1 : 0) << "one line, not one a frame";
    // The ground only: the sky's clouds drift from frame to frame.
    EXPECT_LE(MaxDifference(px, plain, FarTop(), size_.y), 1) << "drawn as the plain ground";
  }
}

TEST_F(GroundDetailTest, OnlyChunksWithinReachTakeTheDetailedDraw) {
  Frame();
  const int detailed = renderer->LastDrawCalls();
  terrain->groundDetailTexture.clear();
  Frame();
  EXPECT_EQ(detailed - renderer->LastDrawCalls(), 1) << "near chunks in one more call";
  // From high above every chunk is out of reach: the ground is one plain call again.
  terrain->groundDetailTexture = kDetail;
  Camera* cam = world.FindObjectOfType<Camera>();
  cam->GetTransform().localPosition = {0, 1600, -1};
  cam->GetTransform().LookAt({0, 50, 0});
  Frame();
  const int high = renderer->LastDrawCalls();
  terrain->groundDetailTexture.clear();
  Frame();
  EXPECT_EQ(high, renderer->LastDrawCalls());
}

}  // namespace

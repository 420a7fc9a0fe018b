/*
 * Tests the triangles an ImageView produces for plain, trimmed, filled and sliced pictures, and
 * how its sprites are found by name. The fixture points the content directory at a temporary
 * folder, the tests write small PNG files there, and BuildDrawList turns the scene into vertices
 * and indices. Cover and Covered then measure that geometry, so the shape tests judge area, bounds
 * and gaps instead of an exact triangulation. Tests that loop over several images remove one
 * before making the next, because the measurements take in the whole draw list.
 */
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/data/scene_loader.h"
#include "platform/ui/image_registry.h"
#include "platform/ui/image_view.h"

#include "ui_fixture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

using namespace platform;
using namespace platform::ui;

namespace {

class ImageTest : public UiTest {
 protected:
  // The process id keeps parallel test processes apart and the counter separates fixtures within
  // one process, so no two tests share a folder or see each other's pictures.
  std::filesystem::path content =
      std::filesystem::temp_directory_path() /
      ("skylark-ui-" + std::to_string(::getpid()) + "-" + std::to_string(++counter_));
  static inline int counter_ = 0;

  void SetUp() override {
    UiTest::SetUp();
    std::filesystem::create_directories(content / "textures");
    // The folder is created before the content directory is switched to it, and this has to
    // precede the sprite lookups a test makes.
    SetContentDirectory(content);
  }
  void TearDown() override {
    // The content directory is a setting that outlives the fixture, so it goes back to the source
    // tree before the temporary folder is deleted; later tests would otherwise look in a folder
    // that is gone.
    SetContentDirectory(SKYLARK_SOURCE_DIR "/content");
    std::filesystem::remove_all(content);
  }
  // A w x h RGBA picture, red at the top row and blue below.
  void WritePicture(const std::string& name, int w, int h) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        unsigned char* p = &px[static_cast<std::size_t>((y * w + x) * 4)];
        p[0] = y == 0 ? 255 : 0;
        p[2] = y == 0 ? 0 : 255;
        p[3] = 255;
      }
    ASSERT_NE(stbi_write_png((content / "textures" / (name + ".png")).c_str(), w, h, 4, px.data(), w * 4), 0);
  }
  // A w x h white picture, clear wherever `visible` says so, returned as its alpha.
  template <typename Visible>
  std::vector<unsigned char> WriteShape(const std::string& name, int w, int h, Visible visible) {
    // Everything starts as opaque white, so only the alpha byte of a texel, at offset 3, needs
    // writing in the loop. Colour stays white even where the shape is clear.
    std::vector<unsigned char> px(static_cast<std::size_t>(w * h * 4), 255), alpha;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        alpha.push_back(visible(x, y) ? 255 : 0);
        px[static_cast<std::size_t>((y * w + x) * 4 + 3)] = alpha.back();
      }
    // A failed write is reported with EXPECT because the ASSERT macros return without a value and
    // cannot be used in a function that returns the alpha.
    EXPECT_NE(stbi_write_png((content / "textures" / (name + ".png")).c_str(), w, h, 4, px.data(), w * 4), 0);
    return alpha;
  }
  ImageView* Picture(float w, float h) {
    return Box(root, "Picture", 100, 100, w, h).AddComponent<ImageView>();
  }
};

// Area of the draw list's triangles, and their bounding box, in screen pixels.
struct Coverage {
  float area = 0;
  // The bounds start inside out so that the first vertex replaces both. For a list with no
  // triangles they stay that way and mean nothing.
  glm::vec2 lo{1e9f}, hi{-1e9f};
};
Coverage Cover(const DrawList& list) {
  Coverage c;
  for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    const glm::vec2 a = list.vertices[list.indices[i]].position;
    const glm::vec2 b = list.vertices[list.indices[i + 1]].position;
    const glm::vec2 d = list.vertices[list.indices[i + 2]].position;
    // Half the absolute cross product of two edges is the triangle's area, whatever its winding.
    // Overlapping triangles are counted twice, so an exact total also shows that the pieces do not
    // overlap, provided the bounds are filled.
    c.area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    for (glm::vec2 p : {a, b, d}) {
      c.lo = glm::min(c.lo, p);
      c.hi = glm::max(c.hi, p);
    }
  }
  return c;
}

TEST_F(ImageTest, ASpriteIsLoadedOnceAndRegisteredForTheRenderer) {
  WritePicture("Star", 4, 2);
  ImageView* img = Picture(40, 20);
  img->sprite = "Star";
  const DrawList& list = ui.BuildDrawList();
  ASSERT_EQ(list.commands.size(), 1u);
  const Image* pic = FindImage(list.commands[0].texture);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->width, 4);
  EXPECT_EQ(pic->height, 2);
  EXPECT_EQ(pic->pixels[0], 255) << "row 0 is the top of the picture";
  EXPECT_EQ(list.vertices[0].uv, glm::vec2(0, 0)) << "the top-left corner samples the top row";
  EXPECT_EQ(list.vertices[0].position, glm::vec2(100, 100));
  // Comparing addresses shows that a lookup by name gives the very object the image uses, not a
  // second load of the same picture.
  EXPECT_EQ(&FindSprite("Star"), &img->CurrentSprite());
}

TEST_F(ImageTest, AMissingOrBrokenSpriteLogsOnceAndDrawsAPlainRectangle) {
  std::ofstream(content / "textures" / "Broken.png") << "not a picture";
  for (const char* name : {"NoSuchSprite", "Broken"}) {
    log::Capture capture;
    ImageView* img = Picture(40, 20);
    img->sprite = name;
    img->color = {0, 1, 0, 1};
    ui.BuildDrawList();
    // The second build would log again if the failed load were retried, and the count below allows
    // a single error for both builds.
    ui.BuildDrawList();
    ASSERT_EQ(capture.Count(log::Level::Error), 1) << name;
    EXPECT_THAT(capture.Lines()[0].text, ::testing::HasSubstr(name));
    const DrawList& list = ui.LastDrawList();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, kWhiteTexture);
    EXPECT_EQ(list.vertices[0].color, glm::u8vec4(0, 255, 0, 255));
    // The next name expects exactly one command in the list, so this image must be gone before it
    // is tried.
    Destroy(img->Owner());
    Frame();
  }
}

// Whether the point lies inside or on the edge of one of the list's triangles.
bool Covered(const DrawList& list, glm::vec2 p) {
  // Dividing by the edge length turns the cross product into the signed distance of q from the
  // line through a and b, which makes the tolerance below a thousandth of a pixel for long and
  // short edges alike.
  auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 q) {
    return ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / glm::length(b - a);
  };
  for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    const glm::vec2 a = list.vertices[list.indices[i]].position,
                    b = list.vertices[list.indices[i + 1]].position,
                    c = list.vertices[list.indices[i + 2]].position;
    // Triangles with a collapsed edge cover nothing, and their zero length would be a divisor in
    // cross.
    if (glm::length(b - a) < 1e-4f || glm::length(c - b) < 1e-4f || glm::length(a - c) < 1e-4f) continue;
    const float s = cross(a, b, c) > 0 ? 1.0f : -1.0f;  // either winding
    if (s * cross(a, b, p) > -1e-3f && s * cross(b, c, p) > -1e-3f && s * cross(c, a, p) > -1e-3f)
      return true;
  }
  return false;
}

TEST_F(ImageTest, RoundPicturesLeaveOutOnlyCornersNothingCouldShowIn) {
  constexpr int kSide = 40;
  // Disc is clear in all four corners. CornerQuarter is a quarter circle around the picture's
  // top-left corner, so only the far corner is clear and trimming cannot rely on symmetry. Square
  // has nothing to trim and must keep its full rectangle.
  const struct {
    const char* name;
    bool (*visible)(int x, int y);
    bool trimmed;
  } cases[] = {
      {"Disc", [](int x, int y) { return glm::length(glm::vec2(x, y) + 0.5f - 20.0f) < 18.0f; }, true},
      {"Square", [](int, int) { return true; }, false},
      {"CornerQuarter", [](int x, int y) { return glm::length(glm::vec2(x, y) + 0.5f) < 34.0f; }, true},
  };
  for (const auto& c : cases) {
    const std::vector<unsigned char> alpha = WriteShape(c.name, kSide, kSide, c.visible);
    // At its own size and stretched: an image's rectangle is 1 unit per pixel here.
    for (const glm::vec2 size : {glm::vec2(kSide), glm::vec2(71, 53)}) {
      ImageView* img = Picture(size.x, size.y);
      img->sprite = c.name;
      const DrawList& list = ui.BuildDrawList();
      const std::string what =
          std::string(c.name) + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
      EXPECT_EQ(img->CurrentSprite().trimmed, c.trimmed) << what;
      const float area = Cover(list).area;
      if (c.trimmed)
        EXPECT_LT(area, size.x * size.y * 0.95f) << what;
      else
        EXPECT_NEAR(area, size.x * size.y, 0.01f) << what;
      // Every point left out must sample only clear texels (those a filtered read weighs at all).
      for (float y = 100.125f; y < 100 + size.y; y += 0.25f)
        for (float x = 100.125f; x < 100 + size.x; x += 0.25f) {
          // The samples are a quarter pixel apart, sixteen to a pixel, so even a thin sliver cut
          // off by mistake is likely to be hit.
          if (Covered(list, {x, y})) continue;
          // Texel centres lie at half coordinates, hence the 0.5. At size 40, x = 100.125 gives t
          // = -0.375, so the read blends texels -1 and 0 with weights 0.375 and 0.625, and the
          // clamp below turns -1 into 0.
          const glm::vec2 t = (glm::vec2(x, y) - 100.0f) / size * float(kSide) - 0.5f;
          const glm::ivec2 i0(glm::floor(t));
          const glm::vec2 f = t - glm::floor(t);
          for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) {
              if ((dx ? f.x : 1 - f.x) <= 0 || (dy ? f.y : 1 - f.y) <= 0) continue;
              const glm::ivec2 k = glm::clamp(i0 + glm::ivec2(dx, dy), 0, kSide - 1);
              ASSERT_EQ(alpha[static_cast<std::size_t>(k.y * kSide + k.x)], 0)
                  << what << ": left out at (" << x << ", " << y << ") but texel " << k.x << "," << k.y
                  << " shows";
            }
        }
      Destroy(img->Owner());
      Frame();
    }
  }
}

TEST_F(ImageTest, FillAmountCoversThatShareOfTheRectangle) {
  ImageView* img = Picture(200, 100);  // screen x 100..300, y 100..200, centre (200, 150)
  img->imageType = ImageType::Filled;
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float share;    // of the rectangle's area
    glm::vec4 box;  // bounds drawn: x0, y0, x1, y1
  };
  // Shares are of area, not of true angle. In the 0.125 radial case the sweep goes from the middle
  // of the right edge up to the top-right corner: a triangle of 100 x 50 / 2 = 2500, an eighth of
  // 20000. A true 45 degree sweep would cover 3750. The last row shows an amount of 3 being
  // clamped to the full rectangle.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.25f, 0.25f, {100, 100, 150, 200}},
      {FillMethod::Horizontal, 1, true, 0.25f, 0.25f, {250, 100, 300, 200}},
      {FillMethod::Vertical, 0, true, 0.5f, 0.5f, {100, 150, 300, 200}},  // from the bottom
      {FillMethod::Vertical, 1, true, 0.3f, 0.3f, {100, 100, 300, 130}},  // from the top
      {FillMethod::Radial, 2, true, 0.25f, 0.25f, {200, 100, 300, 150}},  // top, clockwise: top-right quarter
      {FillMethod::Radial, 2, false, 0.25f, 0.25f, {100, 100, 200, 150}},
      {FillMethod::Radial, 0, true, 0.5f, 0.5f, {100, 100, 200, 200}},  // bottom, clockwise: left half
      {FillMethod::Radial, 1, false, 0.125f, 0.125f, {200, 100, 300, 150}},
      {FillMethod::Radial, 3, true, 0.75f, 0.75f, {100, 100, 300, 200}},
      {FillMethod::Radial, 0, true, 1.0f, 1.0f, {100, 100, 300, 200}},
      {FillMethod::Horizontal, 0, true, 0.0f, 0.0f, {0, 0, 0, 0}},
      {FillMethod::Horizontal, 0, true, 3.0f, 1.0f, {100, 100, 300, 200}},
  };
  for (const Case& c : cases) {
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    const Coverage cov = Cover(ui.BuildDrawList());
    const std::string what = "method " + std::to_string(static_cast<int>(c.method)) + " origin " +
                             std::to_string(c.origin) + " amount " + std::to_string(c.amount);
    EXPECT_NEAR(cov.area, c.share * 200 * 100, 1.0f) << what;
    // Nothing is drawn for a zero amount, so there are no bounds to compare.
    if (c.share == 0) continue;
    EXPECT_NEAR(cov.lo.x, c.box.x, 0.01f) << what;
    EXPECT_NEAR(cov.lo.y, c.box.y, 0.01f) << what;
    EXPECT_NEAR(cov.hi.x, c.box.z, 0.01f) << what;
    EXPECT_NEAR(cov.hi.y, c.box.w, 0.01f) << what;
  }
}

TEST_F(ImageTest, SlicedCornersKeepTheirSizeWhileTheMiddleStretches) {
  WritePicture("Panel", 16, 16);
  ImageView* img = Picture(200, 100);
  img->sprite = "Panel";
  img->imageType = ImageType::Sliced;
  img->sliceBorder = {4, 4, 4, 4};
  const DrawList& list = ui.BuildDrawList();
  // Nine cells with four vertices of their own; neighbouring cells do not share corners.
  ASSERT_EQ(list.vertices.size(), 9u * 4u);
  // The first cell is the bottom-left corner: 4x4 pixels, sampling the picture's bottom-left 4x4.
  const glm::vec2 p0 = list.vertices[0].position, p2 = list.vertices[2].position;
  EXPECT_EQ(p2 - p0, glm::vec2(4, 4));
  EXPECT_EQ(p0, glm::vec2(100, 196));
  // The border is 4 of 16 texels and v grows downwards, so the bottom strip runs from 1 - 4/16 =
  // 0.75 to 1.
  EXPECT_EQ(list.vertices[0].uv, glm::vec2(0, 0.75f));
  EXPECT_EQ(list.vertices[2].uv, glm::vec2(0.25f, 1));
  EXPECT_NEAR(Cover(list).area, 200 * 100, 0.01f) << "the nine cells tile the rectangle";

  // Two borders of 4 do not fit in a width of 6. Unshrunk, the columns would be 4, -2 and 4 wide,
  // and since Cover adds absolute areas the total would be 1000 instead of 600.
  img->Owner().GetComponent<RectLayout>()->sizeDelta = {6, 100};
  EXPECT_NEAR(Cover(ui.BuildDrawList()).area, 6 * 100, 0.01f) << "borders wider than the rectangle shrink";
}

}  // namespace

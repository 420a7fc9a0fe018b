/*
 * Draws a small coloured scene with OpenGL and reads the pixels back, to check what radial blur
 * and bloom do to the picture itself. A test builds the scene first, because that sets the camera
 * the effects are attached to. It then takes frames before and after changing an effect and
 * compares them, either at chosen pixels or over the whole 128 by 64 picture.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/gl_fixture.h"
#include "platform/render/graphics.h"
#include "platform/render/render_settings.h"
#include "platform/render/sample_scene.h"

#include "effects/bloom_effect.h"
#include "effects/radial_blur.h"

using namespace platform;
using namespace platform::render;

namespace {

struct EffectsGlTest : GlFixture {
  EffectsGlTest() : GlFixture({128, 64}) {}
  SceneObject* camera = nullptr;
  // A red box and a green one on a blue background, lit evenly.
  void ColourfulScene() {
    Scene& s = world.CreateScene("S");
    auto& settings = *s.CreateObject("Settings").AddComponent<RenderSettings>();
    settings.fogDensity = 0;
    auto* cam = sample::AddCamera(s, {0, 0, -10}, {0, 0, 0});
    cam->clearColor = {0.1f, 0.2f, 0.9f, 1};
    camera = &cam->Owner();
    for (auto [x, colour] : {std::pair{-2.0f, glm::vec4(1, 0, 0, 1)}, {2.0f, glm::vec4(0, 1, 0, 1)}}) {
      auto& o = s.CreateObject("Box");
      o.GetTransform().localPosition = {x, 0, 0};
      auto* r = o.AddComponent<MeshRenderer>();
      r->mesh = std::make_shared<Mesh>(meshes::Box({3, 3, 3}));
      r->material = std::make_shared<Material>("lit");
      r->material->color = colour;
      r->material->emissive = glm::vec3(colour) * 0.5f;
    }
  }
  // The speed blur on the camera, with neither smear nor grey yet.
  game::RadialBlur* AddQuietBlur() {
    // The camera pointer is null until ColourfulScene has run, so that call comes first. With both
    // amounts at zero a test can take its reference frame with the blur already attached.
    auto* blur = camera->AddComponent<game::RadialBlur>();
    blur->blurMaterial = std::make_shared<Material>("radial_blur");
    blur->grayAmount = 0.0f;
    blur->blurAmount = 0.0f;
    return blur;
  }
};

// Finds the widest gap between two colour channels of one pixel, over the whole picture. It steps
// four bytes at a time and ignores alpha: (200, 180, 90) gives 110 and a pure grey gives 0, so a
// small result means that no pixel kept a tint.
int MaxChannelSpread(const std::vector<std::uint8_t>& px) {
  int spread = 0;
  for (std::size_t i = 0; i < px.size(); i += 4)
    spread = std::max(
        {spread, std::abs(px[i] - px[i + 1]), std::abs(px[i + 1] - px[i + 2]), std::abs(px[i] - px[i + 2])});
  return spread;
}

TEST_F(EffectsGlTest, GreyAmountOneTurnsThePictureGrey) {
  ColourfulScene();
  auto* blur = AddQuietBlur();
  EXPECT_GT(MaxChannelSpread(Frame()), 150) << "the scene itself is colourful";
  blur->grayAmount = 1.0f;
  const auto grey = Frame();
  EXPECT_LE(MaxChannelSpread(grey), 2);
  EXPECT_GT(At(grey, 30, 32).r, 20) << "grey, not black";
}

TEST_F(EffectsGlTest, SpeedBlurSmearsTheEdgesAndKeepsTheCentre) {
  ColourfulScene();
  auto* blur = AddQuietBlur();
  const auto sharp = Frame();
  blur->blurAmount = 0.3f;
  const auto smeared = Frame();
  // Adds up the changes of red, green and blue at one pixel between the two frames, from 0 for no
  // change to 765.
  auto difference = [&](int x, int y) {
    const glm::ivec4 a(At(sharp, x, y)), b(At(smeared, x, y));
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  EXPECT_LE(difference(64, 32), 6) << "no smear at the centre";
  const glm::ivec4 corner(At(smeared, 2, 2));
  EXPECT_GT(corner.r + corner.g + corner.b, 150) << "the picture under the smear, not black";
  int changed = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 128; ++x)
      changed += difference(x, y) > 30;
  EXPECT_GT(changed, 100) << "the boxes' edges smear";
  EXPECT_EQ(RenderTexture::TemporariesInUse(), 0);
}

TEST_F(EffectsGlTest, BloomOnASixtyFourPixelPictureGlowsAroundBrightThings) {
  log::Capture capture;
  ColourfulScene();
  const auto plain = Frame();
  auto* bloom = camera->AddComponent<game::BloomEffect>();
  bloom->iterations = 8;
  bloom->threshold = 0.6f;
  bloom->intensity = 1.0f;
  std::vector<int> heights;
  // The listener writes to a local vector, so it is removed straight after the one frame it
  // records. Left in place, it would add the later frames' passes and outlive the vector.
  Graphics::SetBlitListener([&](const Graphics::BlitRecord& r) { heights.push_back(r.destinationHeight); });
  world.RunFrame(1.0f / 60.0f);
  Graphics::SetBlitListener({});
  const auto glowing = Pixels();
  // The 64 rows halve to 32, 16, 8, 4 and 2, then double back up to 32 before the last pass fills
  // all 64. Eight iterations were asked for, but the chain stops at 2.
  EXPECT_EQ(heights, (std::vector<int>{32, 16, 8, 4, 2, 4, 8, 16, 32, 64}));
  EXPECT_EQ(capture.Count(log::Level::Error), 0);
  // The background between the boxes brightens with the light that spills from them.
  const glm::u8vec4 before = At(plain, 64, 32), after = At(glowing, 64, 32);
  // Only red and green are compared: the background is mostly blue, and the light that spills into
  // it comes from a red and a green box.
  EXPECT_GT(after.r + after.g, before.r + before.g + 10);

  // White lens dirt lights a fainter glow up once more.
  bloom->intensity = 0.3f;
  // Taken at the same intensity as the frame with dirt, so the dirt texture is the only difference
  // between the two.
  const glm::u8vec4 clean = At(Frame(), 64, 32);
  const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
  bloom->lenseDirt = Texture::FromPixels("dirt", 4, 4, 4, white.data(), Texture::Wrap::Clamp, false);
  const glm::u8vec4 dirty = At(Frame(), 64, 32);
  EXPECT_GT(dirty.r + dirty.g, clean.r + clean.g + 5);
  EXPECT_EQ(capture.Count(log::Level::Error), 0) << "the lens-dirt variant builds";
}

}  // namespace

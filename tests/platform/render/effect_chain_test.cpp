/*
 * Checks how image effects on a camera are chained, using a renderer that has no GPU, and how a
 * screenshot and a missing texture behave there. RecordingEffect writes one Step for each call
 * into a log owned by the test, then copies the picture onwards. The tests run a frame and compare
 * the logged textures and sizes to see who read whose output.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/image_effect.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

using namespace platform;
using namespace platform::render;

namespace {

struct Step {
  std::string name;
  // The two pointers serve only as identities to compare. The textures go back to the pool by the
  // end of the frame, so sizes are copied while they are valid.
  const RenderTexture* source;
  const RenderTexture* destination;
  glm::ivec2 size;
  glm::ivec2 sourceSize;
};

struct RecordingEffect : ImageEffect {
  std::string name;
  // Not owned, and must be set before the first frame because OnRenderImage uses it unchecked.
  std::vector<Step>* log = nullptr;
  float sceneScale = 1.0f;
  float SceneScale() const override { return sceneScale; }
  void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
    log->push_back({name,
                    &source,
                    &destination,
                    {destination.Width(), destination.Height()},
                    {source.Width(), source.Height()}});
    Graphics::Blit(source, destination);
  }
};

TEST(EffectChainTest, HeadlessEffectsRunInComponentOrderEachReadingThePreviousOne) {
  World world;
  Renderer renderer(world, {320, 200});
  EXPECT_FALSE(renderer.HasGpu());
  auto& cam = world.CreateScene("S").CreateObject("Camera");
  cam.AddComponent<Camera>();
  std::vector<Step> log;
  for (const char* n : {"a", "b", "c"}) {
    auto* e = cam.AddComponent<RecordingEffect>();
    e->name = n;
    e->log = &log;
  }
  world.RunFrame(1 / 60.0f);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].name, "a");
  EXPECT_EQ(log[2].name, "c");
  // Reading the very texture that the previous effect wrote is what makes the effects a chain.
  EXPECT_EQ(log[1].source, log[0].destination);
  EXPECT_EQ(log[2].source, log[1].destination);
  for (const Step& s : log)
    EXPECT_EQ(s.size, glm::ivec2(320, 200));
  EXPECT_EQ(RenderTexture::TemporariesInUse(), 0) << "every image of the chain is given back";

  // A disabled effect is skipped; the rest still chain.
  log.clear();
  // The index counts all components in the order the object keeps them, so it must be adjusted if
  // others are added before the effects. The cast gives null for any other type.
  dynamic_cast<RecordingEffect*>(cam.Components()[2].get())->SetEnabled(false);
  world.RunFrame(1 / 60.0f);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].name, "c");
  EXPECT_EQ(log[1].source, log[0].destination);

  // The pool settles: frames after the first take nothing new.
  const int pooled = RenderTexture::TemporariesPooled();
  // A texture that was not returned would force a new one each frame and raise the pooled count.
  for (int i = 0; i < 5; ++i)
    world.RunFrame(1 / 60.0f);
  EXPECT_EQ(RenderTexture::TemporariesPooled(), pooled);
}

// Only the first effect of the chain decides the scene's size; every effect still fills a full-size
// picture, so the frame never shrinks.
TEST(EffectChainTest, TheFirstEffectMayTakeTheSceneSmallerAndStillFillsTheFullFrame) {
  World world;
  Renderer renderer(world, {320, 200});
  auto& cam = world.CreateScene("S").CreateObject("Camera");
  cam.AddComponent<Camera>();
  std::vector<Step> log;
  for (const char* n : {"a", "b"}) {
    auto* e = cam.AddComponent<RecordingEffect>();
    e->name = n;
    e->log = &log;
    // Both effects ask for half size, yet only the first gets a 160 x 100 source; the second's
    // request must have no effect.
    e->sceneScale = 0.5f;
  }
  world.RunFrame(1 / 60.0f);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].sourceSize, glm::ivec2(160, 100));
  EXPECT_EQ(log[0].size, glm::ivec2(320, 200));
  EXPECT_EQ(log[1].sourceSize, glm::ivec2(320, 200)) << "later effects read the full-size picture";
  EXPECT_EQ(RenderTexture::TemporariesInUse(), 0);
}

TEST(EffectChainTest, HeadlessScreenshotSaysWhyItCannot) {
  World world;
  Renderer renderer(world);
  world.RunFrame(1 / 60.0f);
  EXPECT_NE(renderer.Screenshot("/tmp/never.png"), "");
}

TEST(EffectChainTest, AMissingTextureLogsOnceAndGivesAChecker) {
  log::Capture capture;
  auto a = Texture::Load("no_such_texture");
  auto b = Texture::Load("no_such_texture");
  EXPECT_EQ(a, b);
  EXPECT_TRUE(a->IsPlaceholder());
  ASSERT_EQ(capture.Count(log::Level::Error), 1);
  EXPECT_NE(capture.Lines()[0].text.find("no_such_texture.png"), std::string::npos);
  // Empties the cache so that the placeholder does not carry over into later tests.
  Texture::ReleaseCache();
}

}  // namespace

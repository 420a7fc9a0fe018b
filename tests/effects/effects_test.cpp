/*
 * Runs the camera effects on a headless renderer and checks which full-screen passes they ask for,
 * not how the picture looks. A blit listener turns each pass into a record of its sizes, material
 * and pass number. A test attaches effects to the shared camera object, runs a frame, then
 * compares the records and the values the effects left in their materials. Other tests cover
 * effects that lack a material and effects built from scene JSON.
 */
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/data/scene_loader.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/renderer.h"

#include "effects/bloom_effect.h"
#include "effects/glitch_effect.h"
#include "effects/lense_dirt.h"
#include "effects/look_up_script.h"
#include "effects/post_effects.h"
#include "effects/radial_blur.h"
#include "effects/register_effects_types.h"

using namespace platform;
using namespace platform::render;
using game::BloomEffect;

namespace {

// A headless renderer with a camera object to hang effects on, recording every full-screen pass.
struct EffectsTest : ::testing::Test {
  World world;
  Renderer renderer{world, {128, 64}};
  SceneObject* cam = nullptr;
  // One full-screen pass as the listener saw it. The material pointer does not own anything and
  // serves to tell materials apart; null stands for a plain copy.
  struct Pass {
    glm::ivec2 source, destination;
    const Material* material;
    int pass;
  };
  std::vector<Pass> passes;

  void SetUp() override {
    SetContentDirectory(SKYLARK_SOURCE_DIR "/content");
    cam = &world.CreateScene("S").CreateObject("Camera");
    cam->AddComponent<Camera>();
    Graphics::SetBlitListener([this](const Graphics::BlitRecord& r) {
      passes.push_back(
          {{r.sourceWidth, r.sourceHeight}, {r.destinationWidth, r.destinationHeight}, r.material, r.pass});
    });
  }
  // The listener captures this fixture and is not tied to its lifetime, so it has to go before the
  // fixture does, or a later blit would write into a destroyed object.
  void TearDown() override { Graphics::SetBlitListener({}); }
  void Frame() {
    // Clearing first means that the list describes the latest frame only, however many frames a
    // test runs.
    passes.clear();
    world.RunFrame(1 / 60.0f);
  }
};

TEST_F(EffectsTest, BloomHalvesDownToTwoPixelsThenBuildsBackUp) {
  auto* bloom = cam->AddComponent<BloomEffect>();
  using P = std::vector<std::pair<int, int>>;  // destination height, pass
  // Pass 0 makes the first half-size image, pass 1 each further one on the way down, pass 2 each
  // step back up, and pass 3 the final picture, or pass 4 in debug mode. Three iterations on 64
  // rows go down 32, 16, 8 and up 16, 32, 64. A single iteration has no middle steps and goes from
  // 32 straight to 64.
  struct Case {
    int iterations;
    bool debug;
    P expected;
  } cases[] = {
      {1, false, {{32, 0}, {64, 3}}},
      {3, false, {{32, 0}, {16, 1}, {8, 1}, {16, 2}, {32, 2}, {64, 3}}},
      // 64 high: 32, 16, 8, 4, 2 and the next halving (1) ends the chain.
      {8, false, {{32, 0}, {16, 1}, {8, 1}, {4, 1}, {2, 1}, {4, 2}, {8, 2}, {16, 2}, {32, 2}, {64, 3}}},
      {40, false, {{32, 0}, {16, 1}, {8, 1}, {4, 1}, {2, 1}, {4, 2}, {8, 2}, {16, 2}, {32, 2}, {64, 3}}},
      {1, true, {{32, 0}, {64, 4}}},
  };
  for (const Case& c : cases) {
    bloom->iterations = c.iterations;
    bloom->debug = c.debug;
    Frame();
    P got;
    for (const Pass& p : passes)
      got.push_back({p.destination.y, p.pass});
    EXPECT_EQ(got, c.expected) << "iterations " << c.iterations;
    // The list above holds heights only, so the width of the last pass is checked on its own.
    EXPECT_EQ(passes.back().destination.x, 128);
    EXPECT_EQ(RenderTexture::TemporariesInUse(), 0) << "every image taken is given back within the frame";
  }
  EXPECT_EQ(passes.front().material, bloom->bloom.get());
  const Material* made = bloom->bloom.get();
  Frame();
  EXPECT_EQ(bloom->bloom.get(), made) << "the material is made once";
}

TEST_F(EffectsTest, BloomParametersReachTheMaterialUnderTheirPropertyNames) {
  // The expected values follow from a knee of threshold times soft: the vector is threshold,
  // threshold minus knee, twice the knee, and 0.25 / (knee + 0.00001). For 2 and 1 the knee is 2,
  // which gives 2, 0, 4 and 0.25 / 2.00001. With soft at 0 the small addition keeps the division
  // finite, at 25000.
  struct Case {
    float threshold, soft;
    glm::vec4 filter;
  } cases[] = {
      {1.0f, 0.5f, {1.0f, 0.5f, 1.0f, 0.25f / 0.50001f}},
      {0.8f, 0.0f, {0.8f, 0.8f, 0.0f, 25000.0f}},
      {2.0f, 1.0f, {2.0f, 0.0f, 4.0f, 0.25f / 2.00001f}},
  };
  for (const Case& c : cases) {
    const glm::vec4 f = BloomEffect::FilterVector(c.threshold, c.soft);
    // The tolerance grows with the expected value: 25000 may be off by about 0.25, while an
    // expected 0 still gets 1e-6.
    for (int i = 0; i < 4; ++i)
      EXPECT_NEAR(f[i], c.filter[i], c.filter[i] * 1e-5f + 1e-6f) << c.threshold << " " << c.soft;
  }
  auto* bloom = cam->AddComponent<BloomEffect>();
  bloom->intensity = 0.5f;
  bloom->colorTint = {1, 0.5f, 0.25f, 1};
  // The effect looks up the name to store its filter under in this field, so after the change the
  // vector is found under the new name and "_Filter" stays unset.
  bloom->filerProperty = "_MyFilter";
  Frame();
  const Material& m = *bloom->bloom;
  // This is the sRGB curve, ((0.5 + 0.055) / 1.055) to the power 2.4. A plain power of 2.2 would
  // give about 0.2176 and fail.
  EXPECT_NEAR(m.GetFloat("_Intensity"), 0.214041f, 1e-5f) << "gamma 0.5 in linear light";
  EXPECT_EQ(m.GetVector("_Color"), bloom->colorTint);
  EXPECT_EQ(m.GetVector("_MyFilter"), BloomEffect::FilterVector(1.0f, 0.5f));
  EXPECT_FALSE(m.HasProperty("_Filter"));
  EXPECT_FLOAT_EQ(m.GetFloat("_Radius"), 1.0f);
}

TEST_F(EffectsTest, RadialBlurFeedsItsMaterialAndPassesThroughWithoutOne) {
  auto* blur = cam->AddComponent<game::RadialBlur>();
  blur->depth = DepthTextureMode::Depth;
  // The component went live when it was added, before its depth field was set. Switching it off
  // and on again makes it hand the new mode to the camera.
  blur->SetEnabled(false);
  blur->SetEnabled(true);
  EXPECT_EQ(cam->GetComponent<Camera>()->depthTextureMode, DepthTextureMode::Depth);
  {
    log::Capture capture;
    Frame();
    Frame();
    EXPECT_EQ(capture.Count(log::Level::Error), 1) << "reported once, not every frame";
    // The records are from the second frame alone, while the error count above spans both: the
    // copy goes on after the report has been made.
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].material, nullptr) << "a plain copy keeps the picture";
  }
  blur->blurMaterial = std::make_shared<Material>("radial_blur");
  blur->grayAmount = 1.0f;
  blur->blurAmount = 0.05f;
  blur->sampleAmount = 6;
  Frame();
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].material, blur->blurMaterial.get());
  EXPECT_EQ(passes[0].pass, Graphics::kAllPasses);
  EXPECT_EQ(passes[0].destination, glm::ivec2(128, 64));
  EXPECT_FLOAT_EQ(blur->blurMaterial->GetFloat("_EffectGrayAmount"), 1.0f);
  EXPECT_FLOAT_EQ(blur->blurMaterial->GetFloat("_EffectAmount"), 0.05f);
  EXPECT_EQ(blur->blurMaterial->GetInt("_Samples"), 6);

  // Still, the pass is skipped; any smear or grey brings it back.
  struct Case {
    float blur, gray;
    std::size_t passes;
  };
  // The sign matters for grey but not for blur: a grey of -0.5 counts as none and gives no pass,
  // while a blur of -0.05 still gives one.
  for (const Case c :
       {Case{0, 0, 0}, Case{0, -0.5f, 0}, Case{0.05f, 0, 1}, Case{0, 0.1f, 1}, Case{-0.05f, 0, 1}}) {
    blur->blurAmount = c.blur;
    blur->grayAmount = c.gray;
    Frame();
    EXPECT_EQ(passes.size(), c.passes) << "blur " << c.blur << " gray " << c.gray;
  }
}

TEST_F(EffectsTest, SingleMaterialEffectsSwitchOffWithoutTheirMaterial) {
  log::Capture capture;
  auto& holder = cam->CreateChild("Inactive");
  holder.SetActive(false);
  // These are added to a live object, so each looks for its material before a test could set one.
  // Each logs an error and disables itself, which leaves the frame without a pass.
  auto* glitch = cam->AddComponent<game::GlitchEffect>();
  auto* dirt = cam->AddComponent<game::LenseDirt>();
  auto* post = cam->AddComponent<game::PostEffects>();
  EXPECT_FALSE(glitch->Enabled());
  EXPECT_FALSE(dirt->Enabled());
  EXPECT_FALSE(post->Enabled());
  EXPECT_EQ(capture.Count(log::Level::Error), 3);
  Frame();
  EXPECT_TRUE(passes.empty());
}

struct WithMaterials : EffectsTest {
  std::shared_ptr<Material> blurMat = std::make_shared<Material>("radial_blur");
  std::shared_ptr<Material> dirtMat = std::make_shared<Material>("lense_dirt");
  std::shared_ptr<Material> glitchMat = std::make_shared<Material>("glitch");
  // Scene data sets fields before the object goes live; so does this.
  template <class T, class Fill>
  T* AddInactive(Fill fill) {
    // Switching the object off holds back the new component's start until its fields are filled.
    // Added live, an effect that needs a material would disable itself before it got one. The
    // camera is shared, so effects from earlier calls go off and on with it.
    cam->SetActive(false);
    auto* e = cam->AddComponent<T>();
    fill(*e);
    cam->SetActive(true);
    return e;
  }
};

TEST_F(WithMaterials, EffectsSetTheirValueAndPassThroughTheirMaterial) {
  auto* glitch = AddInactive<game::GlitchEffect>([&](auto& e) {
    e.glitchMat = glitchMat;
    e.glitch = 0.7f;
  });
  auto* lut = AddInactive<game::LookUpScript>([&](auto& e) {
    e.lutMaterial = std::make_shared<Material>("look_up");
    e.lutAmount = 0.4f;
  });
  EXPECT_TRUE(glitch->Enabled());
  Frame();
  // The passes come in the order in which the components were added: glitch, then look-up.
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].material, glitchMat.get());
  EXPECT_FLOAT_EQ(glitchMat->GetFloat("_GlitchEffect"), 0.7f);
  EXPECT_EQ(passes[1].material, lut->lutMaterial.get());
  EXPECT_FLOAT_EQ(lut->lutMaterial->GetFloat("_Contribution"), 0.4f);
}

TEST_F(WithMaterials, PostEffectsRunsBlurDirtAndGlitchEachFromTheSource) {
  AddInactive<game::PostEffects>([&](auto& e) {
    e.blurMaterial = blurMat;
    e.dirtMaterial = dirtMat;
    e.glitchMat = glitchMat;
    e.blurAmount = 0.2f;
    e.sampleAmount = 3;
    e.dirtAmount = 0.6f;
    e.glitch = 0.9f;
  });
  Frame();
  // A single component makes these three passes, in this order. The amounts 0.2, 0.6 and 0.9 all
  // differ, so a value that landed in the wrong material would show.
  ASSERT_EQ(passes.size(), 3u);
  EXPECT_EQ(passes[0].material, blurMat.get());
  EXPECT_EQ(passes[1].material, dirtMat.get());
  EXPECT_EQ(passes[2].material, glitchMat.get());
  EXPECT_FLOAT_EQ(blurMat->GetFloat("_EffectAmount"), 0.2f);
  EXPECT_EQ(blurMat->GetInt("_Samples"), 3);
  EXPECT_FLOAT_EQ(dirtMat->GetFloat("_RadialAmount"), 0.6f);
  EXPECT_FLOAT_EQ(glitchMat->GetFloat("_GlitchEffect"), 0.9f);
}

}  // namespace

namespace {

// Scene data names materials by shader, or with parameters; a bad one is refused with what was wrong.
TEST_F(EffectsTest, EffectsComeFromSceneData) {
  // The loader finds components by the type names in the JSON, so the effect types have to be
  // registered before a tree is built.
  game::RegisterEffectsTypes();
  // Shows both ways to write a material: a bare string is the shader's name, and an object gives
  // the shader together with property values. A null for the dirt texture is accepted as well.
  const Json good = Json::parse(R"({"name": "LevelCamera", "components": [
      {"type": "Camera"},
      {"type": "RadialBlur", "blurMaterial": "radial_blur", "grayAmount": 1, "depth": "Depth"},
      {"type": "BloomEffect", "iterations": 2, "lenseDirt": null},
      {"type": "LookUpScript", "lutMaterial": {"shader": "look_up", "floats": {"_Contribution": 0.5}}}]})");
  std::string error;
  auto tree = BuildObjectTree(good, "level.json", &error);
  ASSERT_TRUE(tree) << error;
  auto* blur = tree->GetComponent<game::RadialBlur>();
  ASSERT_TRUE(blur && blur->blurMaterial);
  EXPECT_EQ(blur->blurMaterial->ShaderName(), "radial_blur");
  EXPECT_EQ(blur->depth, DepthTextureMode::Depth);
  EXPECT_FLOAT_EQ(tree->GetComponent<game::LookUpScript>()->lutMaterial->GetFloat("_Contribution"), 0.5f);
  EXPECT_EQ(tree->GetComponent<BloomEffect>()->iterations, 2);

  const Json bad = Json::parse(R"({"name": "C", "components": [
      {"type": "GlitchEffect", "glitchMat": {"floats": {"_GlitchEffect": 1}}}]})");
  // The material has a value but no shader to apply it to. That one field makes the whole tree
  // fail, and the error text has to name the key.
  EXPECT_FALSE(BuildObjectTree(bad, "level.json", &error));
  EXPECT_NE(error.find("shader"), std::string::npos) << error;
}

}  // namespace

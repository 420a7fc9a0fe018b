#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>
#include <sched.h>
#include <stb_image.h>
#include <unistd.h>

#include "platform/core/log.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/raster_threads.h"
#include "platform/render/trail_renderer.h"

#include "gl_fixture.h"
#include "sample_scene.h"

using namespace platform;
using namespace platform::render;

namespace {

const std::filesystem::path kGolden = SKYLARK_SOURCE_DIR "/tests/platform/render/golden";

// A panel with a border and a row of glyph-like bars, as the HUD would send.
void HandMadeUi(glm::ivec2 screen, ui::DrawList& out) {
  auto quad = [&](glm::vec2 a, glm::vec2 b, glm::u8vec4 c) { out.AddQuad(a, b, c); };
  const float w = static_cast<float>(screen.x);
  quad({6, 6}, {w * 0.45f, 30}, {20, 30, 60, 180});
  quad({6, 6}, {w * 0.45f, 8}, {255, 200, 40, 255});
  out.commands.push_back(
      {ui::kWhiteTexture, 0, static_cast<std::uint32_t>(out.indices.size()), {0, 0, -1, -1}, false});
  // "Text": bars from an alpha-only atlas, clipped to the panel.
  const auto first = static_cast<std::uint32_t>(out.indices.size());
  for (int i = 0; i < 8; ++i) {
    const float x = 12.0f + static_cast<float>(i) * 7.0f;
    quad({x, 13}, {x + 4, 25}, {255, 255, 255, 255});
  }
  out.commands.push_back(
      {1, first, static_cast<std::uint32_t>(out.indices.size()) - first, {0, 0, 50, 40}, true});
}

struct RenderGlTest : GlFixture {
  ui::Image atlas;
  void BuildScene() {
    Scene& s = world.CreateScene("Flight");
    sample::AddTerrain(s, 800.0f, 65);
    sample::AddSun(s);
    auto* cam = sample::AddCamera(s, {-9, 66, -13}, {0, 64, 4});
    cam->fieldOfView = 50;
    auto& jet = s.CreateObject("Jet");
    jet.GetTransform().localPosition = {0, 62, 0};
    jet.GetTransform().SetEulerAngles({-10, 20, 15});
    auto* r = jet.AddComponent<MeshRenderer>();
    r->mesh = sample::JetMesh();
    r->material = std::make_shared<Material>("lit");
    atlas.width = 4;
    atlas.height = 4;
    atlas.channels = 1;
    atlas.pixels.assign(16, 255);
    renderer->SetUiSource(HandMadeUi);
    renderer->SetImageSource([this](ui::TextureId id) { return id == 1 ? &atlas : nullptr; });
  }
};

TEST_F(RenderGlTest, FlightSceneMatchesItsReferenceImage) {
  log::Capture capture;
  BuildScene();
  const auto px = Frame();
  EXPECT_EQ(capture.Count(log::Level::Error), 0) << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
  const std::filesystem::path golden = kGolden / "flight_scene.png";
  if (std::getenv("SKYLARK_UPDATE_GOLDEN")) {
    ASSERT_EQ(renderer->Screenshot(golden), "");
    GTEST_SKIP() << "reference written to " << golden;
  }
  int w = 0, h = 0, n = 0;
  stbi_uc* ref = stbi_load(golden.string().c_str(), &w, &h, &n, 4);
  ASSERT_TRUE(ref) << "missing reference " << golden;
  ASSERT_EQ(glm::ivec2(w, h), size_);
  int off = 0;
  for (std::size_t i = 0; i < px.size(); ++i)
    if (std::abs(int(px[i]) - int(ref[i])) > 6) ++off;
  stbi_image_free(ref);
  EXPECT_LT(off, static_cast<int>(px.size() / 200)) << "channels off by more than 6 of 255";
  // The draw list lands where it was put: the gold border, a white bar inside the panel.
  const glm::u8vec4 border = At(px, 40, 6), bar = At(px, 13, 20);
  EXPECT_GT(border.r, 240);
  EXPECT_LT(border.b, 60);
  EXPECT_GT(bar.r + bar.g + bar.b, 700);
  EXPECT_GT(renderer->LastDrawCalls(), 3);
  EXPECT_GT(renderer->LastTriangles(), 1000);

  // A changed picture is uploaded again: an empty atlas leaves no bars.
  atlas.pixels.assign(16, 0);
  ++atlas.version;
  const glm::u8vec4 gone = At(Frame(), 13, 20);
  EXPECT_LT(gone.r + gone.g + gone.b, 300);

  // The frame figures overlay puts light text on a dark panel in the top-left corner.
  renderer->SetOverlaySource([](std::string& out) { out += "frame 16.6 ms\n"; });
  renderer->SetOverlayVisible(true);
  const auto withOverlay = Frame();
  int bright = 0;
  for (int y = 8; y < 40; ++y)
    for (int x = 8; x < 150; ++x)
      bright += At(withOverlay, x, y).r > 230 && At(withOverlay, x, y).b > 230;
  EXPECT_GT(bright, 40);
}

TEST_F(RenderGlTest, IdenticalMeshesShareOneDrawAndUnseenOnesCostNothing) {
  Scene& s = world.CreateScene("S");
  sample::AddCamera(s, {0, 0, -20}, {0, 0, 0});
  auto mesh = std::make_shared<Mesh>(meshes::Box({1, 1, 1}));
  auto mat = std::make_shared<Material>("lit");
  auto add = [&](glm::vec3 at) {
    auto& o = s.CreateObject("Box");
    o.GetTransform().localPosition = at;
    auto* r = o.AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material = mat;
  };
  add({0, 0, 0});
  Frame();
  const int oneBox = renderer->LastDrawCalls();
  const auto oneBoxTriangles = renderer->LastTriangles();
  for (int i = 1; i < 10; ++i)
    add({static_cast<float>(i) - 5.0f, 0, 0});
  Frame();
  EXPECT_EQ(renderer->LastDrawCalls(), oneBox) << "ten boxes, one instanced draw";
  EXPECT_EQ(renderer->LastTriangles(), oneBoxTriangles + 9 * 12);
  add({0, 0, -50});   // behind the camera
  add({0, 0, 9000});  // past the far clip
  Frame();
  EXPECT_EQ(renderer->LastTriangles(), oneBoxTriangles + 9 * 12);
}

TEST_F(RenderGlTest, TreesAndDetailObjectsStopAtTheirOwnDistances) {
  Scene& s = world.CreateScene("S");
  Terrain* t = sample::AddTerrain(s, 1000.0f, 17);
  sample::AddCamera(s, {0, 300, -500}, {0, 0, 0});
  auto cone = std::make_shared<Mesh>(meshes::Cone(4, 10, 8));
  auto mat = std::make_shared<Material>("lit");
  t->treePrototypes.push_back({cone, mat});
  t->detailPrototypes.push_back({cone, mat});
  Frame();
  const auto bare = renderer->LastTriangles();
  // Camera at (0, 300, -500): a tree at the centre is ~580 m away, one at the far edge ~1040 m.
  t->treeInstances = {{{0.5f, 0.1f, 0.5f}}, {{0.5f, 0.1f, 1.0f}}};
  t->treeDistance = 800;
  t->detailInstances = {{{0.5f, 0.1f, 0.5f}}};
  t->detailObjectDistance = 500;
  Frame();
  EXPECT_EQ(renderer->LastTriangles() - bare, cone->TriangleCount()) << "only the near tree";
  t->treeDistance = 2000;
  t->detailObjectDistance = 700;
  Frame();
  EXPECT_EQ(renderer->LastTriangles() - bare, 3 * cone->TriangleCount());
}

TEST_F(RenderGlTest, AWholeTerrainDrawsInOneCallAndShowsItsNewHeights) {
  Scene& s = world.CreateScene("S");
  // 1000 m with 64 cells a side: 16 chunks, all in view from high above.
  Terrain* t = sample::AddTerrain(s, 1000.0f, 65);
  t->size.y = 100.0f;
  ASSERT_TRUE(t->SetHeights(65, std::vector<float>(65 * 65, 0.0f)));
  sample::AddCamera(s, {0, 900, -1}, {0, 0, 0});
  const auto ground = Frame();
  const int withTerrain = renderer->LastDrawCalls();
  t->SetEnabled(false);
  Frame();
  EXPECT_EQ(withTerrain - renderer->LastDrawCalls(), 1) << "sixteen chunks, one call";
  t->SetEnabled(true);

  // Where a point light reaches some chunks, those take a second call with the lit variant.
  auto& lamp = s.CreateObject("Lamp");
  auto* light = lamp.AddComponent<Light>();
  light->type = LightType::Point;
  light->range = 50;
  lamp.GetTransform().localPosition = {-400, 10, -400};
  Frame();
  EXPECT_EQ(renderer->LastDrawCalls(), withTerrain + 1);
  light->range = 0;

  // New heights are new chunks: raised above the camera, the ground's underside is culled and the
  // sky shows where the ground was.
  ASSERT_TRUE(t->SetHeights(65, std::vector<float>(65 * 65, 1.0f)));
  t->size.y = 2000.0f;
  const auto raised = Frame();
  const glm::ivec4 a(At(ground, 80, 45)), b(At(raised, 80, 45));
  EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 40);
}

TEST_F(RenderGlTest, ABrokenShaderLogsOneLineAndDrawsMagenta) {
  // A content folder with the real shaders plus one that does not compile.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("shaders-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "shaders");
  for (const auto& f : std::filesystem::directory_iterator(SKYLARK_SOURCE_DIR "/content/shaders"))
    std::filesystem::copy_file(f.path(), dir / "shaders" / f.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  {
    std::FILE* f = std::fopen((dir / "shaders" / "broken.glsl").string().c_str(), "w");
    std::fputs(
        "#ifdef VERTEX_SHADER\nlayout(location = 0) in vec3 a_position;\nvoid main() { gl_Position = "
        "vec4(a_position, 1.0); }\n#endif\n#ifdef FRAGMENT_SHADER\nout vec4 o;\nvoid main() { o = vec4(1.0) "
        "+ "
        "undefined_thing; }\n#endif\n",
        f);
    std::fclose(f);
  }
  SetContentDirectory(dir);
  Scene& s = world.CreateScene("S");
  auto* cam = sample::AddCamera(s, {0, 0, -5}, {0, 0, 0});
  cam->clearColor = {0, 0, 0, 1};
  auto& o = s.CreateObject("Box");
  auto* r = o.AddComponent<MeshRenderer>();
  r->mesh = std::make_shared<Mesh>(meshes::Box({3, 3, 3}));
  r->material = std::make_shared<Material>("broken");
  log::Capture capture;
  const auto px = Frame();
  Frame();
  ASSERT_EQ(capture.Count(log::Level::Error), 1);
  const std::string& line = capture.Lines()[0].text;
  EXPECT_NE(line.find("broken.glsl"), std::string::npos) << line;
  EXPECT_NE(line.find("undefined_thing"), std::string::npos) << "the compiler's words: " << line;
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(At(px, size_.x / 2, size_.y / 2), glm::u8vec4(255, 0, 255, 255));
  SetContentDirectory(SKYLARK_SOURCE_DIR "/content");
  std::filesystem::remove_all(dir);
}

// A white box facing the camera, lit only by ambient light and whatever point light is added.
struct PointLightTest : RenderGlTest {
  Scene* scene = nullptr;
  void SetUp() override {
    RenderGlTest::SetUp();
    scene = &world.CreateScene("S");
    sample::AddCamera(*scene, {0, 0, -10}, {0, 0, 0});
    auto& sun = scene->CreateObject("Sun");
    auto* l = sun.AddComponent<Light>();
    l->type = LightType::Directional;
    l->intensity = 0;
    auto& box = scene->CreateObject("Box");
    auto* r = box.AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<Mesh>(meshes::Box({4, 4, 4}));
    r->material = std::make_shared<Material>("lit");
  }
  Light* AddPointLight(glm::vec3 at, float range) {
    auto& o = scene->CreateObject("Lamp");
    o.GetTransform().localPosition = at;
    auto* l = o.AddComponent<Light>();
    l->color = {1, 0, 0};
    l->intensity = 3;
    l->range = range;
    return l;
  }
  int CentreRed() { return At(Frame(), size_.x / 2, size_.y / 2).r; }
};

TEST_F(PointLightTest, APointLightLightsWhatItsRangeReachesEvenFromOutsideTheView) {
  const int unlit = CentreRed();
  Light* lamp = AddPointLight({0, 0, -4}, 6);
  EXPECT_GT(CentreRed(), unlit + 60) << "in view, in range";
  // Behind the camera, outside the view, but its range reaches the box's face.
  lamp->GetTransform().localPosition = {0, 0, -14};
  lamp->range = 40;
  EXPECT_GT(CentreRed(), unlit + 60) << "out of view, in range";
  lamp->range = 5;
  EXPECT_NEAR(CentreRed(), unlit, 2) << "out of range";
}

TEST_F(RenderGlTest, TheSkyFillsEveryPixelTheSceneLeavesFrameAfterFrame) {
  Scene& s = world.CreateScene("S");
  auto* cam = sample::AddCamera(s, {0, 0, -10}, {0, 0, 0});
  cam->clearColor = {1, 0, 1, 1};  // never drawn: the sky covers it
  auto& box = s.CreateObject("Box");
  auto* r = box.AddComponent<MeshRenderer>();
  r->mesh = std::make_shared<Mesh>(meshes::Box({4, 4, 4}));
  r->material = std::make_shared<Material>("lit");
  r->material->color = {1, 0, 0, 1};
  const glm::u8vec4 boxPixel = At(Frame(), size_.x / 2, size_.y / 2);
  box.GetTransform().localPosition = {0, 50, 0};  // out of view: nothing may be left where it was
  const auto px = Frame();
  const glm::u8vec4 now = At(px, size_.x / 2, size_.y / 2);
  EXPECT_GT(boxPixel.r, boxPixel.b + 40);
  EXPECT_GT(now.b, now.r) << "sky where the box was";
  int magenta = 0;
  for (int y = 0; y < size_.y; ++y)
    for (int x = 0; x < size_.x; ++x) {
      const glm::u8vec4 c = At(px, x, y);
      magenta += c.r > 200 && c.g < 60 && c.b > 200;
    }
  EXPECT_EQ(magenta, 0);
}

// A flat terrain, its ground at y = 50, seen against a magenta clear colour that must never show.
struct GroundAndSkyTest : GlFixture {
  Terrain* AddFlatTerrain(Scene& s, float size = 1000.0f) {
    Terrain* t = sample::AddTerrain(s, size, 65);
    t->size.y = 100.0f;
    EXPECT_TRUE(t->SetHeights(65, std::vector<float>(65 * 65, 0.5f)));
    return t;
  }
  // Pixels where neither ground nor sky was drawn.
  int CountMagenta(const std::vector<std::uint8_t>& px) const {
    int n = 0;
    for (int y = 0; y < size_.y; ++y)
      for (int x = 0; x < size_.x; ++x) {
        const glm::u8vec4 c = At(px, x, y);
        n += c.r > 200 && c.g < 60 && c.b > 200;
      }
    return n;
  }
};

TEST_F(GroundAndSkyTest, TheSkyIsLeftOutOnlyWhereTheGroundHidesIt) {
  // Just over the ground, looking out: once the near plane's corners (under half a metre from the eye)
  // are all above the ground, the ground hides the lower sky; the picture is the same either way.
  Scene& s = world.CreateScene("S");
  AddFlatTerrain(s);
  auto* cam = sample::AddCamera(s, {0, 50.3f, 0}, {0, 47, 100});
  cam->clearColor = {1, 0, 1, 1};
  const auto low = Frame();
  const auto fullSky = renderer->LastTriangles();
  cam->GetTransform().localPosition.y = 50.6f;
  const auto high = Frame();
  EXPECT_LT(renderer->LastTriangles(), fullSky - 300) << "the sky below the horizon is left out";
  EXPECT_EQ(CountMagenta(low), 0);
  EXPECT_EQ(CountMagenta(high), 0);
  int skyDiff = 0;
  for (int y = size_.y / 2; y < size_.y; ++y)  // rows from the top, above the horizon
    for (int x = 0; x < size_.x; ++x) {
      const glm::ivec4 a(At(low, x, y)), b(At(high, x, y));
      skyDiff = std::max(skyDiff, std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b));
    }
  EXPECT_LE(skyDiff, 6);
}

TEST_F(GroundAndSkyTest, AHillsideRisingAboveTheEyeNearbyStillHidesTheSkyBelowTheHorizon) {
  // A slope climbing 60 m over the kilometre along z, the eye 0.8 m over it looking downhill: coarse
  // cells around the eye reach well above it, but the chunk under the eye is drawn fine.
  Scene& s = world.CreateScene("S");
  Terrain* t = AddFlatTerrain(s);
  std::vector<float> h(65 * 65);
  for (int z = 0; z < 65; ++z)
    for (int x = 0; x < 65; ++x)
      h[static_cast<std::size_t>(z * 65 + x)] = 0.2f + 0.6f * static_cast<float>(z) / 64.0f;
  ASSERT_TRUE(t->SetHeights(65, h));
  const float ground = t->SampleHeight(0, 0);
  ASSERT_GT(t->HighestGroundAt(0, 0), ground + 1.0f);
  auto* cam = sample::AddCamera(s, {0, ground + 0.3f, 0}, {0, ground - 8.0f, -100});
  cam->clearColor = {1, 0, 1, 1};
  Frame();  // the near plane dips into the ground: all the sky is drawn
  const auto fullSky = renderer->LastTriangles();
  cam->GetTransform().localPosition.y = ground + 0.8f;
  const auto hidden = Frame();
  EXPECT_LT(renderer->LastTriangles(), fullSky - 300) << "the sky below the horizon is left out";
  EXPECT_EQ(CountMagenta(hidden), 0);
}

TEST_F(GroundAndSkyTest, SkyShowsBeyondTheGroundsEdgeFarPlaneAndFromBelowOrOutside) {
  // Views where the ground's plane is in view but the sky must still show past it. Hills are the sample
  // terrain, heights given above its lowest ground. The plateau is 1000 m wide and 100 m high with one
  // pit down to 0 m inside and a 50 m notch in its near edge: an eye outside, over the notch, looks
  // under the plateau's edge, where only the sky can show.
  enum class Ground { Flat, Hills, Plateau };
  struct Case {
    const char* what;
    Ground ground;
    float size, farClip;
    glm::vec3 eye, lookAt;
  };
  const Case cases[] = {
      {"past the ground's edge", Ground::Flat, 1000, 5000, {0, 300, 0}, {0, 100, 600}},
      {"past the far plane", Ground::Flat, 20000, 1500, {0, 200, 0}, {0, 150, 1000}},
      {"from outside the ground's area", Ground::Flat, 1000, 5000, {0, 300, -800}, {0, 50, 0}},
      {"from under the ground", Ground::Flat, 1000, 5000, {0, 40, 0}, {0, 45, 100}},
      {"over hills", Ground::Hills, 1000, 5000, {0, 200, 0}, {0, 80, 500}},
      {"from outside, under the ground's edge", Ground::Plateau, 1000, 5000, {0, 60, -600}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene& s = world.CreateScene(c.what);
    glm::vec3 eye = c.eye, lookAt = c.lookAt;
    if (c.ground == Ground::Hills) {
      const float lowest = sample::AddTerrain(s, c.size, 65)->LowestGround();
      eye.y += lowest;
      lookAt.y += lowest;
    } else {
      Terrain* t = AddFlatTerrain(s, c.size);
      if (c.ground == Ground::Plateau) {
        std::vector<float> h(65 * 65, 1.0f);
        for (int z = 0; z <= 8; ++z)
          for (int x = 24; x <= 40; ++x)
            h[static_cast<std::size_t>(z * 65 + x)] = 0.5f;
        h[40 * 65 + 32] = 0.0f;
        ASSERT_TRUE(t->SetHeights(65, h));
      }
    }
    auto* cam = sample::AddCamera(s, eye, lookAt);
    cam->clearColor = {1, 0, 1, 1};
    cam->farClip = c.farClip;
    EXPECT_EQ(CountMagenta(Frame()), 0);
    world.UnloadScene(s);
  }
}

TEST_F(GroundAndSkyTest, HillsDrawnAtMixedLevelsOfDetailLeaveNoCracks) {
  // 4 x 4 chunks of steep, rough hills 4 km across, seen from over one corner: near chunks fine, far
  // ones coarse, so level changes run across the view. Side by side at one level chunks share their
  // edges; where levels meet, the skirts must close the cracks however far the levels' edges part.
  // The eye is over the ground, so the sky is left out below the horizon and any crack would show the
  // magenta clear colour.
  Scene& s = world.CreateScene("S");
  Terrain* t = sample::AddTerrain(s, 4000.0f, 65, 11);
  t->size.y = 900.0f;
  t->GenerateHeights(65, 11, 0.9f);
  const float corner = -1900.0f;
  auto* cam = sample::AddCamera(s, {corner, 0, corner}, {0, 0, 0});
  cam->clearColor = {1, 0, 1, 1};
  cam->farClip = 8000.0f;
  std::set<int> levels;
  for (const auto& c : t->Chunks())
    levels.insert(t->LodFor(glm::length(c.center - glm::vec3(corner, c.center.y, corner))));
  ASSERT_GE(levels.size(), 3u) << "the view spans several levels of detail";
  for (float above : {30.0f, 150.0f, 600.0f}) {
    SCOPED_TRACE(above);
    const float ground = t->HighestGroundAt(corner, corner);
    cam->GetTransform().localPosition.y = ground + above;
    cam->GetTransform().LookAt({0, ground, 0});
    EXPECT_EQ(CountMagenta(Frame()), 0);
  }
}

TEST_F(RenderGlTest, DoubleSidedMeshesShowTheirBackFacesLitFromTheirOwnSide) {
  Scene& s = world.CreateScene("S");
  auto& sun = s.CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({90, 0, 0});  // shining straight down
  sun.AddComponent<Light>()->type = LightType::Directional;
  auto& plane = s.CreateObject("Plane");
  auto* r = plane.AddComponent<MeshRenderer>();
  r->mesh = std::make_shared<Mesh>(meshes::PlaneGrid(40, 40));
  r->material = std::make_shared<Material>("lit");
  auto* cam = sample::AddCamera(s, {0, 10, -1}, {0, 0, 0});
  const glm::u8vec4 top = At(Frame(), size_.x / 2, size_.y / 2);
  cam->GetTransform().localPosition = {0, -10, -1};
  cam->GetTransform().LookAt({0, 0, 0});
  const glm::u8vec4 skyBelow = At(Frame(), size_.x / 2, size_.y / 2);
  r->material->doubleSided = true;
  const glm::u8vec4 under = At(Frame(), size_.x / 2, size_.y / 2);
  EXPECT_NE(under, skyBelow) << "the back face is drawn";
  EXPECT_GT(top.g, under.g + 80) << "the sunlit side is the bright one";
}

TEST_F(RenderGlTest, ParticlesTrailsAndShadowsDrawWithoutErrors) {
  log::Capture capture;
  Scene& s = world.CreateScene("S");
  auto* cam = sample::AddCamera(s, {0, 5, -15}, {0, 0, 0});
  cam->clearColor = {0, 0, 0, 1};
  auto& fx = s.CreateObject("Fx");
  auto* ps = fx.AddComponent<ParticleSystem>();
  ps->startColor = {1, 0.5f, 0.1f, 1};
  ps->additive = true;
  ps->Emit(50);
  auto* trail = fx.AddComponent<TrailRenderer>();
  trail->startWidth = 2;
  fx.AddComponent<BlobShadow>();
  for (int i = 0; i < 20; ++i) {
    fx.GetTransform().localPosition.x = static_cast<float>(i) * 0.3f;
    Frame();
  }
  EXPECT_EQ(capture.Count(log::Level::Error), 0);
  EXPECT_GE(renderer->LastDrawCalls(), 4);  // sky, particles, trail, shadow
  const std::filesystem::path shot =
      std::filesystem::temp_directory_path() / ("shot-" + std::to_string(getpid()) + ".png");
  ASSERT_EQ(renderer->Screenshot(shot), "");
  int w = 0, h = 0, n = 0;
  ASSERT_TRUE(stbi_info(shot.string().c_str(), &w, &h, &n));
  EXPECT_EQ(glm::ivec2(w, h), size_);
  std::filesystem::remove(shot);
}

// A one-texel checker drawn texel for texel comes out exact; drawn larger, it is still filtered.
TEST_F(RenderGlTest, PicturesAtTheirOwnSizeComeOutExactAndScaledOnesStayFiltered) {
  ui::Image checker;
  checker.width = checker.height = 8;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t v = (x + y) % 2 ? 255 : 0;
      checker.pixels.insert(checker.pixels.end(), {v, v, v, 255});
    }
  renderer->SetImageSource([&](ui::TextureId id) { return id == 1 ? &checker : nullptr; });
  renderer->SetUiSource([](glm::ivec2, ui::DrawList& out) {
    out.AddQuad({10, 10}, {18, 18}, {255, 255, 255, 255});
    out.AddQuad({30, 10}, {42, 22}, {255, 255, 255, 255});
    out.commands.push_back({1, 0, 6, {0, 0, -1, -1}, false});
    out.commands.push_back({1, 6, 6, {0, 0, -1, -1}, false});
  });
  const auto px = Frame();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      ASSERT_EQ(At(px, 10 + x, 10 + y).r, (x + y) % 2 ? 255 : 0) << "texel " << x << "," << y;
  int between = 0;
  for (int y = 10; y < 22; ++y)
    for (int x = 30; x < 42; ++x)
      between += At(px, x, y).r > 20 && At(px, x, y).r < 235;
  EXPECT_GT(between, 40) << "a picture drawn half as large again blends neighbouring texels";
}

// A detailed mesh draws the coarsest copy whose cells span under 1.5 pixels; near, and textured, it
// draws in full.
TEST_F(RenderGlTest, DetailedMeshesDrawCoarseOnlyWhereTheyAreSmallOnScreen) {
  Scene& s = world.CreateScene("S");
  sample::AddCamera(s, {0, 0, -20}, {0, 0, 0});
  auto jet = sample::JetMesh(2);
  auto& o = s.CreateObject("Jet");
  auto* r = o.AddComponent<MeshRenderer>();
  r->mesh = jet;
  r->material = std::make_shared<Material>("lit");
  auto trianglesAt = [&](float distance) {
    o.GetTransform().localPosition = glm::vec3(0, 0, distance - 20) - jet->BoundsCenter();
    Frame();
    return renderer->LastTriangles();
  };
  // Where a level's cells come to 1.5 pixels (the view is 90 pixels high, 60 degrees).
  const float pixelsPerMetre = 45.0f / std::tan(glm::radians(30.0f));
  auto from = [&](std::size_t level) { return jet->LodCellSize(level) * pixelsPerMetre / 1.5f; };
  const auto sky = trianglesAt(-1000);  // behind the camera: the sky alone
  ASSERT_NE(jet->Lod(0), nullptr);
  ASSERT_NE(jet->Lod(1), nullptr);
  EXPECT_EQ(trianglesAt(from(0) * 0.9f) - sky, jet->TriangleCount());
  EXPECT_EQ(trianglesAt(from(0) * 1.1f) - sky, jet->Lod(0)->TriangleCount());
  EXPECT_EQ(trianglesAt(from(1) * 0.9f) - sky, jet->Lod(0)->TriangleCount());
  EXPECT_EQ(trianglesAt(from(1) * 1.1f) - sky, jet->Lod(1)->TriangleCount());
  r->material->SetTexture("u_mainTex", &Texture::White());
  EXPECT_EQ(trianglesAt(400) - sky, jet->TriangleCount()) << "a merge would smear the texture";
}

// The software driver's rasteriser threads each keep to a core of their own, so a frame's pixels
// are drawn on every core the game may use. Checked right after the window opens, before any frame:
// a thread that had not yet named itself then would have been left unpinned.
TEST_F(RenderGlTest, SoftwareRasteriserThreadsEachKeepToTheirOwnCore) {
  const std::vector<RasterThread> threads = SoftwareRasterThreads();
  if (threads.empty()) GTEST_SKIP() << "not a software GL driver";
  if (const char* n = std::getenv("LP_NUM_THREADS")) {
    EXPECT_EQ(threads.size(), static_cast<std::size_t>(std::atoi(n))) << "every rasteriser thread is found";
  }
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &allowed)) cpus.push_back(c);
  for (const RasterThread& t : threads) {
    if (static_cast<std::size_t>(t.number) >= cpus.size()) GTEST_SKIP() << "fewer CPUs than threads";
    cpu_set_t mine;
    ASSERT_EQ(sched_getaffinity(t.tid, sizeof mine, &mine), 0);
    EXPECT_EQ(CPU_COUNT(&mine), 1) << "llvmpipe-" << t.number;
    EXPECT_TRUE(CPU_ISSET(cpus[static_cast<std::size_t>(t.number)], &mine)) << "llvmpipe-" << t.number;
  }
}

}  // namespace

#include <filesystem>
#include <fstream>
#include <string>

#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/data/reflection.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/register_physics_types.h"
#include "platform/render/register_render_types.h"
#include "platform/render/terrain.h"

#include "physics_fixture.h"

using namespace platform;
using namespace platform::physics;

namespace {

// A heightfield read from a picture that is missing or not a picture: one error line naming the
// file and the fault, and a flat ground at world height 0 to fly over and land on.
struct HeightmapTest : PhysicsTest {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("heightmap-" + std::to_string(getpid()));
  std::filesystem::path previous = ContentDirectory();

  // Scene data finds both types by name, as the drawn terrain's report is found beside the collider.
  static void SetUpTestSuite() {
    RegisterPhysicsTypes();
    render::RegisterRenderTypes();
  }
  void SetUp() override {
    PhysicsTest::SetUp();
    std::filesystem::create_directories(dir / "textures");
    std::ofstream(dir / "textures" / "junk.png") << "not a picture";
    // A FIFO nobody writes to: opening it for reading the usual way would wait for ever.
    ASSERT_EQ(::mkfifo((dir / "textures" / "fifo.png").c_str(), 0600), 0);
    Grey(dir / "textures" / "even.png", 4, 4);
    Grey(dir / "textures" / "wide.png", 5, 3);
    Grey(dir / "textures" / "huge.png", 2050, 2050);
    Grey(dir / "outside.png", 3, 3);
    SetContentDirectory(dir);
  }
  static void Grey(const std::filesystem::path& file, int w, int h) {
    const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    ASSERT_NE(stbi_write_png(file.c_str(), w, h, 1, pixels.data(), w), 0) << file;
  }
  void TearDown() override {
    SetContentDirectory(previous);
    std::filesystem::remove_all(dir);
    PhysicsTest::TearDown();
  }
};

TEST_F(HeightmapTest, ABadHeightmapGivesOneLineAndAFlatGroundAtHeightZero) {
  struct Case {
    std::string file;
    std::string says;
  };
  float lane = 0.0f;
  const Case cases[] = {
      {"missing.png", "no such file"},
      {"junk.png", "junk.png"},
      {"fifo.png", "is not a regular file"},
      // The drawn terrain refuses these shapes, so the collider must not keep ground nobody sees.
      {"even.png", "must be square with 2^n+1 pixels a side, is 4x4"},
      {"wide.png", "must be square with 2^n+1 pixels a side, is 5x3"},
      {"huge.png", "2050x2050 is beyond the 2049 pixel limit of a heightmap"},
      {"../outside.png", "the name must stay inside the textures folder"},
      {(dir / "outside.png").string(), "the name must stay inside the textures folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    log::Capture capture;
    SceneObject& ground = Object("Ground", glm::vec3(lane, -64.0f, 0.0f), glm::vec3(1.0f, 2.0f, 1.0f));
    ground.SetActive(false);
    auto* field = ground.AddComponent<HeightfieldCollider>();
    field->cellSize = 4.0f;
    field->heightmap = c.file;
    ground.SetActive(true);
    Steps(1);
    ASSERT_EQ(capture.Count(log::Level::Error), 1);
    EXPECT_NE(capture.Lines()[0].text.find(c.says), std::string::npos) << capture.Lines()[0].text;
    EXPECT_NE(capture.Lines()[0].text.find(c.file), std::string::npos) << capture.Lines()[0].text;
    EXPECT_TRUE(field->InPhysics());
    // Across the grid, tile edges included, the ground is at world y = 0.
    for (float x : {1.0f, 64.0f, 500.0f, 1023.0f}) {
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(glm::vec3(lane + x, 50.0f, x), glm::vec3(0, -1, 0), 200.0f,
                                   LayerMask::Everything(), hit))
          << x;
      EXPECT_EQ(hit.collider, field);
      EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    }
    lane += 2000.0f;
  }
}

// The drawn terrain and the collider on one object refuse the same file alike: one error line, and
// both stand in flat ground at height 0, so the jet meets the ground the player sees.
TEST_F(HeightmapTest, TheDrawnTerrainAndTheColliderShareOneFallback) {
  for (const char* file : {"even.png", "wide.png", "fifo.png", "../outside.png"}) {
    SCOPED_TRACE(file);
    log::Capture capture;
    SceneObject& ground = Object(std::string("Ground_") + file, glm::vec3(0.0f, -64.0f, 0.0f));
    ground.SetActive(false);
    auto* terrain = ground.AddComponent<render::Terrain>();
    terrain->size = {1024.0f, 500.0f, 1024.0f};
    terrain->heightmap = file;
    auto* field = ground.AddComponent<HeightfieldCollider>();
    field->cellSize = 4.0f;
    field->heightmap = file;
    ground.SetActive(true);
    Steps(1);
    EXPECT_EQ(capture.Count(log::Level::Error), 1)
        << (capture.Lines().empty() ? "" : capture.Lines()[0].text);
    EXPECT_NEAR(terrain->SampleHeight(300.0f, 300.0f), 0.0f, 1e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(glm::vec3(300.0f, 50.0f, 300.0f), glm::vec3(0, -1, 0), 200.0f,
                                 LayerMask::Everything(), hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    ground.SetActive(false);
  }
}

// Scene data and the console may not set a height scale or cell size past any sane ground.
TEST_F(HeightmapTest, AbsurdGridValuesAreRefusedWithTheirRange) {
  SceneObject& ground = Object("Ground", glm::vec3(0.0f));
  auto* field = ground.AddComponent<HeightfieldCollider>();
  const TypeInfo* type = field->Type();
  ASSERT_NE(type, nullptr);
  const struct {
    const char* field;
    Json value;
    const char* error;
  } cases[] = {
      {"heightScale", 1e38, "1e+38 is outside 0 to 10000"},
      {"heightScale", -1e6, "-1e+06 is outside 0 to 10000"},
      {"cellSize", 0.0, "0 is outside 0.01 to 1000"},
      {"heightScale", "tall", "expected a number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const FieldInfo* f = type->FindField(c.field);
    ASSERT_NE(f, nullptr);
    const Json before = f->get(*field);
    EXPECT_EQ(f->set(*field, c.value, WorldResolver()), c.error);
    EXPECT_EQ(f->get(*field), before);
  }
  EXPECT_EQ(type->FindField("heightScale")->set(*field, 1024.0, WorldResolver()), "");
  EXPECT_EQ(field->heightScale, 1024.0f);
}

}  // namespace

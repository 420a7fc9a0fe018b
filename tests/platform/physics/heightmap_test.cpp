#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/data/scene_loader.h"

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

  void SetUp() override {
    PhysicsTest::SetUp();
    std::filesystem::create_directories(dir / "textures");
    std::ofstream(dir / "textures" / "junk.png") << "not a picture";
    SetContentDirectory(dir);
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
  for (const Case& c : {Case{"missing.png", "no such file"}, Case{"junk.png", "junk.png"}}) {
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

}  // namespace

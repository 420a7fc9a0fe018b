#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/physics/heightfield_collider.h"
#include "platform/physics/physics.h"
#include "platform/render/terrain.h"

#include "world_fixture.h"

namespace {

using platform::physics::LayerMask;
using platform::physics::Physics;
using platform::physics::RaycastHit;

// The island with both airfields, placed as the gameplay scene places them.
class WorldGround : public WorldFixture {
 protected:
  platform::SceneObject* terrainObject = nullptr;
  platform::render::Terrain* terrain = nullptr;
  std::vector<platform::SceneObject*> spots;

  void SetUp() override {
    WorldFixture::SetUp();
    terrainObject = Place("World/Terrain");
    ASSERT_NE(terrainObject, nullptr);
    terrain = terrainObject->GetComponent<platform::render::Terrain>();
    platform::SceneObject* home = Place("World/Airfield");
    platform::SceneObject* highland = Place("World/Airfield_Highland");
    ASSERT_TRUE(home && highland);
    highland->GetTransform().SetPosition({1900, 40, -2800});
    Frames(1);
    Collect(*home, "LandingSpot", spots);
    Collect(*highland, "LandingSpot", spots);
  }

  // Height of the collision ground straight below (x, z), or NaN where a ray finds none.
  static float GroundAt(float x, float z, RaycastHit* out = nullptr) {
    RaycastHit hit;
    if (!Physics::Raycast({x, 2000.0f, z}, {0, -1, 0}, 4000.0f, LayerMask::Everything(), hit)) return NAN;
    if (out) *out = hit;
    return hit.point.y;
  }
};

TEST_F(WorldGround, LandingSpotsLieOnFlatGroundAlongTheirRunways) {
  ASSERT_EQ(spots.size(), 2u);
  for (platform::SceneObject* spot : spots) {
    const glm::vec3 c = spot->GetTransform().Position();
    const std::string airfield = spot->Parent() ? spot->Parent()->Name() : "";
    SCOPED_TRACE(airfield);
    RaycastHit centre;
    const float ground = GroundAt(c.x, c.z, &centre);
    ASSERT_FALSE(std::isnan(ground));
    EXPECT_EQ(&centre.collider->Owner(), terrainObject);
    EXPECT_NEAR(c.y - ground, 0.125f, 0.05f);  // the paint sits on the ground, not above or in it
    // Flat for a touch-down and a roll-out: 300 m either way along the runway and 40 m to the sides.
    const glm::vec3 along = airfield == "Airfield_Highland" ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    const glm::vec3 side(along.z, 0, along.x);
    for (float a = -300.0f; a <= 300.0f; a += 50.0f)
      for (float s : {-40.0f, 0.0f, 40.0f}) {
        const glm::vec3 p = c + along * a + side * s;
        RaycastHit hit;
        ASSERT_NEAR(GroundAt(p.x, p.z, &hit), ground, 0.02f) << "at " << p.x << ", " << p.z;
        EXPECT_GT(hit.normal.y, 0.9999f);
      }
  }
}

// The first chapters' levels fly over the home airfield's surroundings at height 0: no new relief
// may rise there, and the drawn ground must agree with the one the jets collide with.
TEST_F(WorldGround, TheMissionAirspaceStaysFlatAndTheDrawnGroundMatchesTheCollider) {
  for (float x = -2000.0f; x <= 2200.0f; x += 200.0f)
    for (float z = -1800.0f; z <= 1800.0f; z += 200.0f) {
      ASSERT_NEAR(GroundAt(x, z), 0.0f, 0.01f) << "at " << x << ", " << z;
      ASSERT_NEAR(terrain->SampleHeight(x, z), 0.0f, 0.01f) << "at " << x << ", " << z;
    }
  // On the grid's own samples the two surfaces are the same data: mountains, coast and sea bed too.
  const float cell = terrain->size.x / static_cast<float>(terrain->Resolution() - 1);
  const glm::vec3 origin = terrainObject->GetTransform().Position();
  float highest = -1e9f, lowest = 1e9f;
  for (int j = 3; j < terrain->Resolution() - 3; j += 9)
    for (int i = 3; i < terrain->Resolution() - 3; i += 9) {
      const float x = origin.x + static_cast<float>(i) * cell, z = origin.z + static_cast<float>(j) * cell;
      const float drawn = terrain->SampleHeight(x, z);
      ASSERT_NEAR(GroundAt(x, z), drawn, 0.05f) << "at " << x << ", " << z;
      highest = std::max(highest, drawn);
      lowest = std::min(lowest, drawn);
    }
  EXPECT_GT(highest, 400.0f);  // mountains
  EXPECT_LT(lowest, -20.0f);   // sea bed
}

// A broken ground file: one error line that names it, the drawn terrain and the collider both turn
// into a flat ground at world height 0, nothing crashes.
TEST_F(WorldGround, BrokenGroundFilesAreReportedOnceAndLeaveAFlatGround) {
  const std::filesystem::path dir = dataDir / "content";
  std::filesystem::create_directories(dir / "textures");
  std::ofstream(dir / "textures" / "junk.png") << "not a picture";
  platform::SetContentDirectory(dir);
  platform::Scene& scene = world.CreateScene("Broken");
  struct Case {
    const char* file;
    const char* says;
  };
  for (const Case& c : {Case{"missing.png", "no such file"}, Case{"junk.png", "junk.png"}}) {
    SCOPED_TRACE(c.file);
    platform::log::Capture capture;
    platform::SceneObject& obj = scene.CreateObject("Broken");
    // Far from the island the fixture loads, so only this ground is under the rays.
    obj.GetTransform().localPosition = glm::vec3(20000.0f, -64.0f, 20000.0f);
    obj.SetActive(false);
    auto* t = obj.AddComponent<platform::render::Terrain>();
    t->size = glm::vec3(200.0f, 1000.0f, 200.0f);
    auto* collider = obj.AddComponent<platform::physics::HeightfieldCollider>();
    collider->SetHeights(2, 2, 1.0f, {1, 2, 3, 4});
    t->heightmap = c.file;
    collider->heightmap = c.file;
    obj.SetActive(true);
    Frames(1);
    ASSERT_EQ(capture.Count(platform::log::Level::Error), 1) << "one line for the file both read";
    EXPECT_NE(capture.Lines()[0].text.find(c.says), std::string::npos) << capture.Lines()[0].text;
    EXPECT_NE(capture.Lines()[0].text.find("flat"), std::string::npos) << capture.Lines()[0].text;
    for (const glm::vec2 at :
         {glm::vec2(20100.0f, 20100.0f), glm::vec2(20010.0f, 20180.0f), glm::vec2(20195.0f, 20005.0f)}) {
      EXPECT_NEAR(t->SampleHeight(at.x, at.y), 0.0f, 1e-3f);
      platform::physics::RaycastHit hit;
      ASSERT_TRUE(platform::physics::Physics::Raycast(glm::vec3(at.x, 100.0f, at.y), glm::vec3(0, -1, 0),
                                                      500.0f, platform::physics::LayerMask::Everything(),
                                                      hit));
      EXPECT_EQ(hit.collider, collider);
      EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    }
    platform::World::Current().Destroy(obj);
    Frames(1);
  }
}

}  // namespace

/*
 * Checks that a heightfield built from several collision pieces behaves as a single collider. The
 * fixture makes one rough ground with a flat square over a corner where pieces meet. Tests then
 * cast rays at and around the seams, rest a ball and lay a sensor across them, and move, disable
 * and rebuild the whole ground. Every ray hit must name the one HeightfieldCollider, and trigger
 * callbacks must come once for the ground, not once per piece.
 */
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "physics_fixture.h"

using namespace platform;
using namespace platform::physics;
using ::testing::ElementsAre;

namespace {

// A grid big enough to be built in several pieces, with a size that is not a whole number of them,
// rough everywhere but for a flat square where four pieces meet.
struct HeightfieldTilesTest : PhysicsTest {
  // Samples, not cells: 41 by 37 samples make 40 by 36 cells, or 80 by 72 m. With 16 cells to a
  // piece, the last one in each direction is narrower: 8 and 4 cells.
  static constexpr int kX = 41, kZ = 37;
  static constexpr float kCell = 2.0f;
  HeightfieldCollider* field = nullptr;
  SceneObject* ground = nullptr;
  std::vector<std::string> journal;

  void SetUp() override {
    PhysicsTest::SetUp();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> rough(0.0f, 5.0f);
    // Row by row along x. Samples 13 to 19 each way are flat at height 2, that is from 26 to 38 m,
    // with the seam at 32 m in the middle.
    std::vector<float> heights(kX * kZ);
    for (int z = 0; z < kZ; ++z)
      for (int x = 0; x < kX; ++x)
        heights[static_cast<std::size_t>(z * kX + x)] =
            (std::abs(x - 16) <= 3 && std::abs(z - 16) <= 3) ? 2.0f : rough(rng);
    ground = &Object("Ground", glm::vec3(-10.0f, 1.0f, 5.0f));
    field = ground->AddComponent<HeightfieldCollider>();
    field->SetHeights(kX, kZ, kCell, heights);
    // Sits on the ground, so the journal records the ground's side of each contact.
    ground->AddComponent<TriggerLog>(&journal);
  }
};

TEST_F(HeightfieldTilesTest, RaysMeetTheSurfaceEverywhereIncludingWherePiecesMeet) {
  Steps(1);
  // 32 m (16 cells) is a piece's edge; 80 and 72 m are the grid's far edges.
  for (float gx : {0.2f, 17.3f, 31.99f, 32.0f, 32.01f, 47.5f, 64.0f, 70.1f, 79.9f})
    for (float gz : {0.5f, 31.99f, 32.0f, 32.01f, 40.7f, 64.0f, 71.8f}) {
      // gx and gz are measured from the grid's corner, which lies at (-10, 1, 5). Rays at exactly
      // 32 and 64 m fall on a seam, where a gap between pieces would let them through.
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(glm::vec3(-10.0f + gx, 40.0f, 5.0f + gz), glm::vec3(0, -1, 0), 100.0f,
                                   LayerMask::Everything(), hit))
          << gx << ", " << gz;
      EXPECT_EQ(hit.collider, field);
      EXPECT_NEAR(hit.point.y, 1.0f + field->SampleHeight(gx, gz), 1e-3f) << gx << ", " << gz;
    }
  RaycastHit hit;
  // 81 m is 1 m beyond the last sample.
  EXPECT_FALSE(Physics::Raycast(glm::vec3(-10.0f + 81.0f, 40.0f, 10.0f), glm::vec3(0, -1, 0), 100.0f,
                                LayerMask::Everything(), hit))
      << "nothing past the grid's edge";
}

TEST_F(HeightfieldTilesTest, ABallRestsWherePiecesMeetAndASensorAcrossThemHasOneContact) {
  SceneObject& ball = Object("Ball", glm::vec3(-10.0f + 32.0f, 6.0f, 5.0f + 32.0f));
  ball.AddComponent<SphereCollider>()->radius = 0.5f;
  // The ball drops exactly onto the corner shared by four pieces, where an uneven joint would push
  // it sideways.
  Body(ball);
  Steps(200);
  EXPECT_NEAR(ball.GetTransform().localPosition.y, 1.0f + 2.0f + 0.5f, 0.02f);
  EXPECT_NEAR(ball.GetTransform().localPosition.x, 22.0f, 0.02f) << "no bump at the seam";

  // A sensor lying across the corner where four pieces meet: one contact for the whole ground.
  SceneObject& sensor = Object("Sensor", glm::vec3(-10.0f + 30.0f, 3.1f, 5.0f + 34.0f));
  // It spans 27 to 33 m in x and 31 to 37 m in z, so it crosses the seam at 32 m both ways. Its
  // underside is at 3.1 - 0.5 = 2.6, below the flat surface at 3.
  Box(sensor, glm::vec3(6.0f, 1.0f, 6.0f), true);
  Body(sensor, true);
  Steps(5);
  // The underside is now at 2.7. Moving while in contact must not log a second enter.
  sensor.GetTransform().localPosition.y = 3.2f;  // still touching, moved
  Steps(5);
  sensor.GetTransform().localPosition.y = 40.0f;
  Steps(1);
  // The whole journal must match, so an extra enter or exit from another piece fails here.
  EXPECT_THAT(journal, ElementsAre("Ground.enter:Sensor", "Ground.exit:Sensor"));
}

TEST_F(HeightfieldTilesTest, TheGroundMovesSwitchesAndChangesAsOne) {
  Steps(1);
  ground->GetTransform().localPosition.y = 11.0f;
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(-10.0f + 70.0f, 60.0f, 5.0f + 60.0f), glm::vec3(0, -1, 0), 100.0f,
                               LayerMask::Everything(), hit));
  EXPECT_NEAR(hit.point.y, 11.0f + field->SampleHeight(70.0f, 60.0f), 1e-3f) << "a far piece moved too";
  // No step follows before the ray: disabling takes effect at once.
  field->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(glm::vec3(-10.0f + 70.0f, 60.0f, 5.0f + 60.0f), glm::vec3(0, -1, 0), 100.0f,
                                LayerMask::Everything(), hit))
      << "every piece left with it";
  field->SetEnabled(true);
  // 3 samples 40 m apart still cover 80 m, so the same ray hits. The height is 11 for the object
  // plus 4.
  field->SetHeights(3, 3, 40.0f, std::vector<float>(9, 4.0f));
  Steps(1);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(-10.0f + 70.0f, 60.0f, 5.0f + 60.0f), glm::vec3(0, -1, 0), 100.0f,
                               LayerMask::Everything(), hit));
  EXPECT_NEAR(hit.point.y, 15.0f, 1e-3f) << "rebuilt as one small piece";
}

}  // namespace

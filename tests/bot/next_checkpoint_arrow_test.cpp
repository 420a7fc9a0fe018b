/*
 * Checks the two functions behind the checkpoint arrow: the signed turn from a nose direction to a
 * target, and the search for the checkpoint to point at. The bearing cases are pure arithmetic,
 * while the search runs on a small object tree built under "Level" by Point. A checkpoint counts
 * only when it is active in the hierarchy, its component is enabled and it has an enabled trigger.
 */
#include "hud/next_checkpoint_arrow.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"

#include "../support/game_fixture.h"
#include "missions/check_points.h"

namespace {

using game::BearingDegrees;
using game::CheckPoints;
using game::NextActiveCheckPoint;
using platform::SceneObject;

TEST(BearingDegrees, ReadsTheTurnSeenFromAbove) {
  struct Row {
    const char* what;
    glm::vec3 forward;
    glm::vec3 target;
    float bearing;
  };
  // Height plays no part: the climbing nose (0, 0.8, 0.6) and the target (0, -50, 100) both
  // flatten to +z, giving 0. When either direction has no horizontal part there is no heading to
  // compare, and the answer is 0 too.
  const Row rows[] = {
      {"ahead", {0, 0, 1}, {0, 0, 100}, 0},
      {"right", {0, 0, 1}, {100, 0, 0}, 90},
      {"left", {0, 0, 1}, {-100, 0, 0}, -90},
      {"ahead right", {0, 0, 1}, {100, 0, 100}, 45},
      {"nose east, target north", {1, 0, 0}, {0, 0, 100}, -90},
      {"climbing nose, target ahead and below", {0, 0.8f, 0.6f}, {0, -50, 100}, 0},
      {"straight above", {0, 0, 1}, {0, 100, 0}, 0},
      {"nose straight up", {0, 1, 0}, {100, 0, 0}, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_NEAR(BearingDegrees({0, 0, 0}, r.forward, r.target), r.bearing, 1e-3f);
  }
  // Straight behind, +180 and -180 are the same turn, so the sign is left open.
  EXPECT_NEAR(std::fabs(BearingDegrees({0, 0, 0}, {0, 0, 1}, {0, 0, -100})), 180, 1e-3f);
}

class NextCheckpoint : public GameFixture {
 protected:
  platform::Scene* scene = nullptr;
  SceneObject* level = nullptr;

  void SetUp() override {
    GameFixture::SetUp();
    scene = &world.CreateScene("Arrow");
    level = &scene->CreateObject("Level");
  }

  // The defaults make a live checkpoint. Clearing active stands for one not yet switched on,
  // clearing trigger for one already passed.
  CheckPoints* Point(SceneObject& parent, const char* name, bool active = true, bool trigger = true) {
    SceneObject& o = parent.CreateChild(name);
    auto* box = o.AddComponent<platform::physics::BoxCollider>();
    box->isTrigger = true;
    box->SetEnabled(trigger);
    auto* point = o.AddComponent<CheckPoints>();
    o.SetActive(active);
    return point;
  }
};

TEST_F(NextCheckpoint, FirstLiveCheckpointDepthFirst) {
  Point(*level, "Dormant", false);       // a chained one not yet switched on
  Point(*level, "Passed", true, false);  // fired: its trigger is off
  SceneObject& group = level->CreateChild("Group");
  CheckPoints* nested = Point(group, "Nested");
  Point(*level, "Later");
  EXPECT_EQ(NextActiveCheckPoint(*level), nested);

  group.SetActive(false);  // an inactive parent hides its children
  // With the group hidden the search must go on to its next sibling, not stop at the first branch
  // that yields nothing.
  EXPECT_EQ(NextActiveCheckPoint(*level)->Owner().Name(), "Later");
}

TEST_F(NextCheckpoint, NoneLeftReadsNull) {
  EXPECT_EQ(NextActiveCheckPoint(*level), nullptr);
  CheckPoints* only = Point(*level, "Only");
  only->SetEnabled(false);  // a disabled component does not count either
  EXPECT_EQ(NextActiveCheckPoint(*level), nullptr);
  // A checkpoint without a collider has no trigger to fire, so it is passed over like a spent one.
  SceneObject& bare = level->CreateChild("NoTrigger");
  bare.AddComponent<CheckPoints>();
  EXPECT_EQ(NextActiveCheckPoint(*level), nullptr);
}

}  // namespace

/*
 * Checks what Physics::Raycast hits, and the layer names and masks that filter it. Most rays point
 * straight down, so the expected distance is the start height minus the height of the box's top.
 * The tests cover the choice by mask, trigger setting and length, changes made between steps,
 * child colliders on separate layers, and rays that cannot be cast. The last test works on Layers
 * alone, without a world.
 */
#include <limits>

#include <gmock/gmock.h>

#include "physics_fixture.h"

using namespace platform;
using namespace platform::physics;

namespace {

struct RaycastTest : PhysicsTest {
  // Down the y axis from y = 10: a trigger zone at 8 (Checkpoint), a crate top at 5.5 (Default) and
  // the ground top at 0 (Ground).
  BoxCollider* zone = nullptr;
  BoxCollider* crate = nullptr;
  BoxCollider* ground = nullptr;

  void SetUp() override {
    // Comes first because it resets the layers that the lookups below rely on.
    PhysicsTest::SetUp();
    SceneObject& z = Object("Zone", glm::vec3(0.0f, 8.0f, 0.0f));
    z.SetLayer(Layers::NameToLayer("Checkpoint"));
    // Its top is at 8.5, so a ray from y = 10 meets it after 1.5.
    zone = Box(z, glm::vec3(2.0f, 1.0f, 2.0f), true);
    SceneObject& c = Object("Crate", glm::vec3(0.0f, 5.0f, 0.0f));
    // Its top is at 5.5, 4.5 below the ray's start.
    crate = Box(c, glm::vec3(1.0f));
    SceneObject& g = Object("Ground", glm::vec3(0.0f, -0.5f, 0.0f));
    g.SetLayer(Layers::NameToLayer("Ground"));
    ground = Box(g, glm::vec3(50.0f, 1.0f, 50.0f));
  }
};

TEST_F(RaycastTest, LayerMasksAndTriggersDecideWhatADownwardRayHits) {
  const auto nothing = static_cast<Collider*>(nullptr);
  // A null expected means a miss, and distance is then not used. The ground is 10 away, so a limit
  // of 9.9 falls just short, while an infinite limit is allowed.
  struct Case {
    const char* name;
    LayerMask mask;
    TriggerQuery triggers;
    float maxDistance;
    Collider* expected;
    float distance;
  } cases[] = {
      {"everything skips the trigger", LayerMask::Everything(), TriggerQuery::Ignore, 100.0f, crate, 4.5f},
      {"triggers when asked", LayerMask::Everything(), TriggerQuery::Collide, 100.0f, zone, 1.5f},
      {"ground only", LayerMask::GetMask("Ground"), TriggerQuery::Ignore, 100.0f, ground, 10.0f},
      {"ground or default", LayerMask::GetMask("Ground", "Default"), TriggerQuery::Ignore, 100.0f, crate,
       4.5f},
      {"checkpoint without triggers", LayerMask::GetMask("Checkpoint"), TriggerQuery::Ignore, 100.0f, nothing,
       0},
      {"checkpoint with triggers", LayerMask::GetMask("Checkpoint"), TriggerQuery::Collide, 100.0f, zone,
       1.5f},
      {"nothing", LayerMask::Nothing(), TriggerQuery::Collide, 100.0f, nothing, 0},
      {"too short", LayerMask::GetMask("Ground"), TriggerQuery::Ignore, 9.9f, nothing, 0},
      {"unbounded", LayerMask::GetMask("Ground"), TriggerQuery::Ignore,
       std::numeric_limits<float>::infinity(), ground, 10.0f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    // No real hit has a negative distance, so -1 shows whether a miss wrote to the hit.
    hit.distance = -1.0f;
    // The direction has length 2 on purpose. Distances must still come out in metres: 4.5 to the
    // crate, not 2.25. The start is off centre but above all three boxes.
    const bool found = Physics::Raycast(glm::vec3(0.3f, 10.0f, 0.2f), glm::vec3(0.0f, -2.0f, 0.0f),
                                        c.maxDistance, c.mask, hit, c.triggers);
    EXPECT_EQ(found, c.expected != nullptr) << c.name;
    if (!found) {
      EXPECT_EQ(hit.distance, -1.0f) << c.name << ": a miss leaves the hit alone";
      continue;
    }
    EXPECT_EQ(hit.collider, c.expected) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
    EXPECT_NEAR(glm::distance(hit.point, glm::vec3(0.3f, 10.0f - c.distance, 0.2f)), 0.0f, 1e-3f) << c.name;
    EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-3f) << c.name;
  }
}

TEST_F(RaycastTest, SeesCollidersAddedOrMovedThisFrameWithoutAStep) {
  SceneObject& roof = Object("Roof", glm::vec3(5.0f, 3.0f, 0.0f));
  auto* box = Box(roof, glm::vec3(1.0f));
  RaycastHit hit;
  // No step has run since the box was added; the query alone must find it.
  ASSERT_TRUE(Physics::Raycast(glm::vec3(5.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0), 20.0f,
                               LayerMask::Everything(), hit));
  EXPECT_EQ(hit.collider, box) << "a new collider is there at once";
  roof.GetTransform().localPosition.x = 8.0f;
  physics->SyncTransforms();
  ASSERT_TRUE(Physics::Raycast(glm::vec3(8.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0), 20.0f,
                               LayerMask::Everything(), hit));
  EXPECT_EQ(hit.collider, box) << "moved colliders follow after a sync (or the next step)";
  // With the roof gone from the query, the same ray goes on to the ground, 10 below its start and
  // within its limit of 20.
  box->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(glm::vec3(8.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0), 20.0f,
                               LayerMask::Everything(), hit));
  EXPECT_EQ(hit.collider, ground) << "a disabled collider is gone at once";
}

TEST_F(RaycastTest, ChildrenOfOneBodyAreFilteredByTheirOwnLayers) {
  SceneObject& jet = Object("Jet", glm::vec3(20.0f, 5.0f, 0.0f));
  // One body carries both boxes, so filtering by the body's layer alone could not tell them apart.
  auto* rb = Body(jet, true);
  SceneObject& upper = jet.CreateChild("Upper");
  // This puts the upper box's top at 6.5, nearer to the ray than the lower one's at 5.5. The ray
  // must pass through it, as Player is not in the mask.
  upper.GetTransform().localPosition.y = 1.0f;
  upper.SetLayer(Layers::NameToLayer("Player"));
  Box(upper, glm::vec3(1.0f));
  SceneObject& lower = jet.CreateChild("Lower");
  lower.SetLayer(Layers::NameToLayer("Camera"));
  auto* lowerBox = Box(lower, glm::vec3(1.0f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(glm::vec3(20.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0), 20.0f,
                               LayerMask::GetMask("Camera"), hit));
  EXPECT_EQ(hit.collider, lowerBox);
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
}

TEST_F(RaycastTest, UnusableRaysHitNothing) {
  // Comparisons with NaN are false, so a plain check for a negative length would let it through.
  // The four rays have a NaN origin, no direction, a NaN length and a negative length.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RaycastHit hit;
  EXPECT_FALSE(
      Physics::Raycast(glm::vec3(nan, 10, 0), glm::vec3(0, -1, 0), 20.0f, LayerMask::Everything(), hit));
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 10, 0), glm::vec3(0.0f), 20.0f, LayerMask::Everything(), hit));
  EXPECT_FALSE(Physics::Raycast(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), nan, LayerMask::Everything(), hit));
  EXPECT_FALSE(
      Physics::Raycast(glm::vec3(0, 10, 0), glm::vec3(0, -1, 0), -5.0f, LayerMask::Everything(), hit));
}

TEST(LayersTest, NamesMasksAndTheirErrors) {
  // Runs without the fixture, so it resets the global layers itself, here and again near the end.
  Layers::Reset();
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Ground"), 1);
  EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
  // Ground is layer 1 and Player layer 2, so bits 1 and 2 are set: 2 + 4 = 6.
  EXPECT_EQ(LayerMask::GetMask("Ground", "Player").value, 0b110u);
  {
    log::Capture capture;
    EXPECT_EQ(LayerMask::GetMask("Ground", "Nope").value, 0b10u) << "unknown names add nothing";
    EXPECT_TRUE(capture.Contains(log::Level::Error, "layer mask: no layer named \"Nope\""));
    EXPECT_FALSE(Layers::SetLayerName(7, "Ground")) << "names are unique";
    EXPECT_FALSE(Layers::SetLayerName(32, "Water"));
    // One error each for the unknown name, the name already taken and layer 32, which is past the
    // last index, 31.
    EXPECT_EQ(capture.Count(log::Level::Error), 3);
  }
  EXPECT_TRUE(Layers::SetLayerName(7, "Water"));
  EXPECT_EQ(LayerMask::GetMask("Water").value, 1u << 7);
  // Set as (7, 2) and read below as (2, 7). In the mask of layer 2 only bit 7 is cleared.
  Layers::SetCollide(7, 2, false);
  EXPECT_FALSE(Layers::Collide(2, 7)) << "the matrix is symmetric";
  EXPECT_EQ(Layers::CollisionMask(2), ~(1u << 7));
  // Reset must undo both kinds of change: the name given to layer 7 and the pair switched off.
  Layers::Reset();
  EXPECT_EQ(Layers::NameToLayer("Water"), -1);
  EXPECT_TRUE(Layers::Collide(2, 7));
}

}  // namespace

/*
 * Runs rigid bodies through whole physics steps and checks where they end up: resting on boxes and
 * terrain, carried by a child's collider, switched from kinematic to dynamic, or shot at a thin
 * wall. Tests build objects with the fixture's helpers, advance time with Steps(), and read the
 * results back from each object's transform and Velocity(). Expected heights follow from half
 * extents, radii and scales, with small tolerances for the solver. Steps last 0.02 s, so 50 of
 * them make one second.
 */
#include <random>

#include <gmock/gmock.h>

#include "platform/physics/capsule_collider.h"

#include "physics_fixture.h"

using namespace platform;
using namespace platform::physics;

namespace {

using BodiesTest = PhysicsTest;

TEST_F(BodiesTest, BodiesFallAndComeToRestOnTheFloor) {
  Floor();
  struct Case {
    const char* shape;
    glm::vec3 scale;
    // Half the scaled height: a unit box at scale 3 rests at 3 / 2 = 1.5, and the capsule, 2 high
    // by default, at 1.
    float restY;  // centre height once resting on the floor's top at y = 0
  } cases[] = {
      {"box", glm::vec3(1.0f), 0.5f},
      {"box", glm::vec3(2.0f, 3.0f, 2.0f), 1.5f},  // the object's scale sizes the shape
      {"sphere", glm::vec3(1.0f), 0.5f},
      {"capsule", glm::vec3(1.0f), 1.0f},
  };
  // Raised before each use, so the bodies stand at x = -15, -10, -5 and 0: clear of each other and
  // inside the floor, which reaches from -25 to 25.
  float x = -20.0f;
  std::vector<std::pair<const Case*, Rigidbody*>> bodies;
  for (const Case& c : cases) {
    SceneObject& o = Object(c.shape, glm::vec3(x += 5.0f, 4.0f, 0.0f), c.scale);
    // The std::string makes this compare text; two const char* would be compared by address.
    if (c.shape == std::string("box")) Box(o, glm::vec3(1.0f));
    if (c.shape == std::string("sphere")) o.AddComponent<SphereCollider>();
    if (c.shape == std::string("capsule")) o.AddComponent<CapsuleCollider>();
    auto* rb = Body(o);
    rb->constraints = RigidbodyConstraints::kFreezeRotation;  // keep the capsule upright
    bodies.push_back({&c, rb});
  }
  Steps(1);
  EXPECT_LT(bodies[0].second->GetTransform().localPosition.y, 4.0f)
      << "dynamic bodies fall from the first step";
  // 4 s in all. The longest drop, 3.5 m, takes about 0.85 s, which leaves the rest for settling.
  Steps(200);
  for (auto [c, rb] : bodies) {
    EXPECT_NEAR(rb->GetTransform().localPosition.y, c->restY, 0.02f) << c->shape << " scale " << c->scale.y;
    EXPECT_NEAR(glm::length(rb->Velocity()), 0.0f, 0.01f) << c->shape;
  }
}

TEST_F(BodiesTest, SphereRestsOnHeightfieldAtTerrainHeightPlusRadius) {
  // A rough 17 x 17 grid with a flat plateau of height 3 in the middle, placed away from the origin
  // so that both Bullet's centring of the grid and our corner origin are exercised.
  std::mt19937 rng(7);
  // The fixed seed gives the same terrain on every run.
  std::uniform_real_distribution<float> rough(0.0f, 6.0f);
  std::vector<float> heights(17 * 17);
  for (int z = 0; z < 17; ++z)
    for (int x = 0; x < 17; ++x)
      heights[static_cast<std::size_t>(z * 17 + x)] =
          (std::abs(x - 8) <= 3 && std::abs(z - 8) <= 3) ? 3.0f : rough(rng);
  // The object's position is the grid's corner, not its centre. The 17 samples 2 m apart span 32 m
  // from there.
  SceneObject& terrain = Object("Terrain", glm::vec3(10.0f, -1.0f, 20.0f));
  auto* field = terrain.AddComponent<HeightfieldCollider>();
  field->SetHeights(17, 17, 2.0f, heights);

  // Sample 8 is the middle of the grid, 8 * 2 = 16 m from the corner, so the ball drops onto the
  // plateau.
  SceneObject& ball = Object("Ball", glm::vec3(10.0f + 16.0f, 8.0f, 20.0f + 16.0f));
  ball.AddComponent<SphereCollider>()->radius = 0.5f;
  Body(ball);
  Steps(200);
  // Plateau height 3, terrain object at -1, radius 0.5: the centre rests at 2.5.
  EXPECT_NEAR(ball.GetTransform().localPosition.y, 3.0f - 1.0f + 0.5f, 0.02f);

  // Off the plateau the surface is what SampleHeight says: rays down agree with it everywhere.
  for (float gx : {0.3f, 5.1f, 9.9f, 27.5f, 31.0f})
    for (float gz : {0.7f, 3.3f, 13.0f, 30.2f}) {
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(glm::vec3(10.0f + gx, 50.0f, 20.0f + gz), glm::vec3(0, -1, 0), 100.0f,
                                   LayerMask::Everything(), hit));
      EXPECT_NEAR(hit.point.y, -1.0f + field->SampleHeight(gx, gz), 1e-3f) << gx << ", " << gz;
      EXPECT_EQ(hit.collider, field);
      // The terrain has a collider but no Rigidbody, so there is none to report.
      EXPECT_EQ(hit.rigidbody, nullptr);
    }
}

TEST_F(BodiesTest, CollidersOnChildrenJoinTheBodyAndRideWithIt) {
  Floor();
  SceneObject& root = Object("Root", glm::vec3(0.0f, 5.0f, 0.0f));
  auto* rb = Body(root);
  rb->constraints = RigidbodyConstraints::kFreezeRotation;
  SceneObject& leg = root.CreateChild("Leg");
  // The box's underside is 2 + 0.5 = 2.5 below the root, hence a root at 2.5 and a leg centre at
  // 0.5 once it stands on the floor.
  leg.GetTransform().localPosition = glm::vec3(0.0f, -2.0f, 0.0f);
  // Added after the root already has its body, so a late collider on a child must still find that
  // body.
  auto* legBox = Box(leg, glm::vec3(1.0f));
  Steps(200);
  EXPECT_EQ(legBox->AttachedRigidbody(), rb);
  EXPECT_NEAR(root.GetTransform().localPosition.y, 2.5f, 0.02f) << "the child's box holds the root up";
  EXPECT_NEAR(leg.GetTransform().Position().y, 0.5f, 0.02f);
}

// Moves its object along +x every physics step, as a flight controller moves a jet.
struct Mover : Component {
  // 10 m/s is 0.2 m in a step of 0.02 s.
  glm::vec3 velocity{10.0f, 0.0f, 0.0f};
  void OnPhysicsStep() override { GetTransform().localPosition += velocity * Time::DeltaTime(); }
};

TEST_F(BodiesTest, SwitchingKinematicToDynamicMidFlightMakesItFallWhileCodeKeepsMovingIt) {
  // The second round has only a trigger, which holds nothing up, yet the body must fall just the
  // same. It runs 50 m to the side.
  for (bool solid : {true, false}) {
    SCOPED_TRACE(solid ? "with a solid collider" : "with only a trigger sensor");
    SceneObject& jet = Object("Jet", glm::vec3(solid ? 0.0f : 50.0f, 100.0f, 0.0f));
    const float x0 = jet.GetTransform().localPosition.x;
    Box(jet, glm::vec3(1.0f), !solid);
    auto* rb = Body(jet, true);
    rb->useGravity = false;
    jet.AddComponent<Mover>();
    Steps(25);
    EXPECT_NEAR(jet.GetTransform().localPosition.y, 100.0f, 1e-4f) << "kinematic: only code moves it";
    EXPECT_NEAR(rb->Velocity().x, 10.0f, 0.01f) << "a kinematic body reports the velocity of its moves";

    rb->isKinematic = false;  // below landing speed: gravity takes over
    rb->useGravity = true;
    Steps(50);
    // t is 1 s, so the fall is about 4.9 m. The formula is for continuous motion and the body
    // moves in steps, hence the wide tolerance of 0.3.
    const float t = 50 * kStep;
    EXPECT_NEAR(jet.GetTransform().localPosition.y, 100.0f - 0.5f * 9.81f * t * t, 0.3f);
    // 75 steps of 0.2 m make 15 m. Had the body also kept its kinematic 10 m/s, the last second
    // would have added another 10 m.
    EXPECT_NEAR(jet.GetTransform().localPosition.x - x0, 10.0f * (25 + 50) * kStep, 1e-3f)
        << "only code moves it forward: the kinematic speed is not carried as well";

    rb->useGravity = false;
    // Read after gravity is switched off and before any further step, so later steps must leave it
    // as it is.
    const float vy = rb->Velocity().y;
    Steps(10);
    EXPECT_NEAR(rb->Velocity().y, vy, 1e-3f) << "gravity off takes effect at the next step";
    // Both rounds share one world, so this jet must go before the next is made.
    Destroy(jet);
  }
}

TEST_F(BodiesTest, SweptCollisionStopsAFastSmallSphereAtAThinWall) {
  struct Case {
    CollisionDetectionMode mode;
    bool stopped;
  } cases[] = {
      {CollisionDetectionMode::Discrete, false},
      {CollisionDetectionMode::Continuous, true},
      {CollisionDetectionMode::ContinuousSpeculative, true},
      {CollisionDetectionMode::ContinuousDynamic, true},
  };
  SceneObject& wall = Object("Wall", glm::vec3(0.0f, 0.0f, 0.0f));
  Box(wall, glm::vec3(20.0f, 20.0f, 0.1f));
  float x = -8.0f;
  std::vector<std::pair<const Case*, Rigidbody*>> shots;
  for (const Case& c : cases) {
    // The shots fly side by side at x = -5, -2, 1 and 4, all within the wall's 10 m to each side.
    SceneObject& o = Object("Shot", glm::vec3(x += 3.0f, 0.0f, -5.0f));
    o.AddComponent<SphereCollider>()->radius = 0.1f;
    auto* rb = Body(o);
    rb->useGravity = false;
    rb->collisionDetectionMode = c.mode;
    // From z = -5, the first step ends at z = 1, beyond the wall, without ever overlapping it.
    // Only a test of the path between the two positions can notice the hit.
    rb->SetVelocity(glm::vec3(0.0f, 0.0f, 300.0f));  // 6 m a step: far more than the wall is thick
    shots.push_back({&c, rb});
  }
  Steps(10);
  for (auto [c, rb] : shots) {
    const float z = rb->GetTransform().localPosition.z;
    // A stopped shot must still be on the near side. An unhindered one is near z = 55 after ten
    // steps.
    if (c->stopped) {
      EXPECT_LT(z, 0.0f) << "mode " << static_cast<int>(c->mode);
    } else {
      EXPECT_GT(z, 10.0f) << "discrete detection tunnels";
    }
  }
}

}  // namespace

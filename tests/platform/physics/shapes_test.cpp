/*
 * Gives colliders and rigid bodies values that no simulation can use, and checks that each fault
 * is logged once and does no lasting harm. The first test runs a table: an entry makes a faulty
 * collider, which must stay out of physics and out of reach of rays, then mends it and expects the
 * same ray to hit. The second puts NaN into a body's mass, velocity and position and checks that
 * it still falls, rests and can be found. Both count errors through a log capture that is opened
 * before the faulty values are set.
 */
#include <limits>

#include <gmock/gmock.h>

#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"

#include "physics_fixture.h"

using namespace platform;
using namespace platform::physics;

namespace {

using ShapesTest = PhysicsTest;

// NaN compares false with every number, so a test such as "size <= 0" lets it pass; the cases
// built on it need a real check for finite values.
constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

TEST_F(ShapesTest, BrokenShapesAreRefusedWithOneErrorLineUntilMended) {
  struct Case {
    const char* name;
    const char* message;  // part of the error line
    // Must return the collider under test: the loop hands the same pointer to mend and later
    // expects the ray to report it.
    std::function<Collider*(SceneObject&)> make;
    std::function<void(Collider&)> mend;
  } cases[] = {
      {"zero box", "BoxCollider: size must be finite and greater than zero on every axis, got (0, 1, 1)",
       [](SceneObject& o) {
         auto* b = o.AddComponent<BoxCollider>();
         b->size = glm::vec3(0, 1, 1);
         return b;
       },
       [](Collider& c) { static_cast<BoxCollider&>(c).size = glm::vec3(1.0f); }},
      {"nan box", "size must be finite",
       [](SceneObject& o) {
         auto* b = o.AddComponent<BoxCollider>();
         b->size.y = kNan;
         return b;
       },
       [](Collider& c) { static_cast<BoxCollider&>(c).size = glm::vec3(1.0f); }},
      {"nan centre", "center must be finite",
       [](SceneObject& o) {
         auto* b = o.AddComponent<BoxCollider>();
         b->center.x = kNan;
         return b;
       },
       [](Collider& c) { static_cast<BoxCollider&>(c).center = glm::vec3(0.0f); }},
      {"flat object", "the object's scale must be finite and not zero",
       [](SceneObject& o) {
         // The collider's own fields are fine here; the fault lies in the owner's transform, so
         // mend goes through Owner() to repair it.
         o.GetTransform().localScale.y = 0.0f;
         return o.AddComponent<BoxCollider>();
       },
       [](Collider& c) { c.Owner().GetTransform().localScale.y = 1.0f; }},
      {"negative sphere", "SphereCollider: radius must be finite and greater than zero, got -1",
       [](SceneObject& o) {
         auto* s = o.AddComponent<SphereCollider>();
         s->radius = -1.0f;
         return s;
       },
       [](Collider& c) { static_cast<SphereCollider&>(c).radius = 0.5f; }},
      {"nan capsule", "CapsuleCollider: height must be finite",
       [](SceneObject& o) {
         auto* s = o.AddComponent<CapsuleCollider>();
         s->height = kNan;
         return s;
       },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 1.0f; }},
      {"bad index", "MeshCollider: index 3 at position 2 is out of range (3 vertices)",
       [](SceneObject& o) {
         auto* m = o.AddComponent<MeshCollider>();
         // Three vertices allow the indices 0 to 2, so the last one is just past the end.
         m->SetMesh({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}}, {0, 1, 3});
         return m;
       },
       [](Collider& c) {
         // Besides the index, the second and third vertices are swapped. The cross product of the
         // edges turns from (0, -4, 0) into (0, 4, 0), so the triangle now faces up, towards the
         // ray.
         static_cast<MeshCollider&>(c).SetMesh({{-1, 0, -1}, {0, 0, 1}, {1, 0, -1}}, {0, 1, 2});
       }},
      {"short heights", "HeightfieldCollider: expected 9 heights (3 x 3), got 8",
       [](SceneObject& o) {
         auto* h = o.AddComponent<HeightfieldCollider>();
         h->SetHeights(3, 3, 1.0f, std::vector<float>(8, 0.0f));
         // Three samples 1 unit apart span 2 units, so moving the object back by 1 on x and z puts
         // the middle of the field under the ray.
         o.GetTransform().localPosition -= glm::vec3(1.0f, 0.0f, 1.0f);
         return h;
       },
       [](Collider& c) {
         static_cast<HeightfieldCollider&>(c).SetHeights(3, 3, 1.0f, std::vector<float>(9, 0.0f));
       }},
      {"nan height", "height 4 is not finite",
       [](SceneObject& o) {
         std::vector<float> h(9, 0.0f);
         // The number of heights is right this time, so only a look at the samples themselves can
         // find the fault.
         h[4] = kNan;
         auto* f = o.AddComponent<HeightfieldCollider>();
         f->SetHeights(3, 3, 1.0f, h);
         o.GetTransform().localPosition -= glm::vec3(1.0f, 0.0f, 1.0f);
         return f;
       },
       [](Collider& c) {
         static_cast<HeightfieldCollider&>(c).SetHeights(3, 3, 1.0f, std::vector<float>(9, 0.0f));
       }},
  };
  float x = 0.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case stands 10 units further along x, at 10, 20 and so on, so its ray cannot hit a
    // collider left over from an earlier one.
    const glm::vec3 at(x += 10.0f, 0.0f, 0.0f);
    SceneObject& o = Object(c.name, at);
    log::Capture capture;
    Collider* collider = c.make(o);
    Steps(5);
    // Five steps, yet one line: a fault that stays must not be logged again at each step.
    ASSERT_EQ(capture.Count(log::Level::Error), 1);
    EXPECT_THAT(capture.Lines()[0].text, ::testing::StartsWith("Test: " + std::string(c.name) + ": "));
    EXPECT_THAT(capture.Lines()[0].text, ::testing::HasSubstr(c.message));
    EXPECT_FALSE(collider->InPhysics());
    RaycastHit hit;
    EXPECT_FALSE(
        Physics::Raycast(at + glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), 10.0f, LayerMask::Everything(), hit));

    // Only the values change; the collider is neither added again nor re-enabled, so the next step
    // has to notice the repair by itself.
    c.mend(*collider);
    Steps(1);
    EXPECT_TRUE(collider->InPhysics());
    EXPECT_TRUE(
        Physics::Raycast(at + glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), 10.0f, LayerMask::Everything(), hit));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_EQ(capture.Count(log::Level::Error), 1) << "mending logs nothing more";
  }
}

TEST_F(ShapesTest, BrokenBodyValuesAreReportedOnceAndKeepTheSimulationSound) {
  Floor();
  SceneObject& crate = Object("Crate", glm::vec3(0.0f, 3.0f, 0.0f));
  Box(crate, glm::vec3(1.0f));
  Rigidbody* rb = Body(crate);
  log::Capture capture;
  rb->mass = kNan;
  rb->SetVelocity(glm::vec3(kNan, 0.0f, 0.0f));
  Steps(150);
  // One line for the mass and one for the velocity, however many of the 150 steps see them.
  EXPECT_EQ(capture.Count(log::Level::Error), 2);
  EXPECT_TRUE(capture.Contains(log::Level::Error,
                               "Crate: Rigidbody: mass must be finite and greater than zero, "
                               "got nan; keeping 1"));
  EXPECT_TRUE(capture.Contains(log::Level::Error, "Crate: Rigidbody: velocity must be finite; ignored"));
  EXPECT_NEAR(crate.GetTransform().localPosition.y, 0.5f, 0.02f) << "it still falls and rests";

  capture.Clear();
  // A kinematic body takes its place from the transform, so the NaN written there next is what the
  // step would have to copy.
  rb->isKinematic = true;
  crate.GetTransform().localPosition.x = kNan;
  Steps(5);
  EXPECT_EQ(capture.Count(log::Level::Error), 1);
  EXPECT_TRUE(
      capture.Contains(log::Level::Error,
                       "Crate: Rigidbody: position or rotation is not finite; the body stays where it was"));
  crate.GetTransform().localPosition.x = 0.0f;
  RaycastHit hit;
  Steps(1);
  EXPECT_TRUE(Physics::Raycast(glm::vec3(0, 5, 0), glm::vec3(0, -1, 0), 10.0f, LayerMask::Everything(), hit));
  // The ray starts at height 5 and meets the crate's top at about 1 before the floor, so a crate
  // lost from the world would show up as a hit on something else.
  EXPECT_EQ(hit.collider->Owner().Name(), "Crate");
}

}  // namespace

/*
 * Checks transform maths on objects in a World: poses composed through a parent, Euler angles to
 * quaternion and back, and LookAt.
 */
#include <gtest/gtest.h>

#include "platform/core/world.h"

using namespace platform;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, WorldPoseComposesThroughParents) {
  World world;
  Scene& s = world.CreateScene("S");
  SceneObject& parent = s.CreateObject("P");
  parent.GetTransform().localPosition = {10, 0, 0};
  parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
  SceneObject& child = parent.CreateChild("C");
  child.GetTransform().localPosition = {0, 0, 1};
  // The parent's 90 degree yaw turns +Z into +X, so local (0, 0, 1) lands at x = 10 + 1.
  ExpectNear(child.GetTransform().Position(), {11, 0, 0});
  ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
  // Detaching keeps the world pose, so the local position has to change from (0, 0, 1) to (11, 0,
  // 0).
  child.SetParent(nullptr);
  ExpectNear(child.GetTransform().Position(), {11, 0, 0});
  ExpectNear(child.GetTransform().localPosition, {11, 0, 0});
}

TEST(TransformTest, EulerRoundTripAndLookAt) {
  // 350 and 270 must come back as they are, not as -10 and -90.
  for (glm::vec3 e : {glm::vec3(10, 20, 30), glm::vec3(350, 5, 270), glm::vec3(0, 180, 0)}) {
    ExpectNear(EulerFromQuat(QuatFromEuler(e)), e, 1e-2f);
  }
  World world;
  SceneObject& o = world.CreateScene("S").CreateObject("O");
  o.GetTransform().LookAt({0, 0, -5});
  ExpectNear(o.GetTransform().Forward(), {0, 0, -1});
  o.GetTransform().LookAt({3, 0, 0});
  ExpectNear(o.GetTransform().Forward(), {1, 0, 0});
  // Straight up is parallel to the Y axis, where a cross product with that axis gives no sideways
  // direction.
  o.GetTransform().LookAt({0, 10, 0});
  ExpectNear(o.GetTransform().Forward(), {0, 1, 0});
}

}  // namespace

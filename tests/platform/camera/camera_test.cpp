/*
 * Runs virtual cameras through whole world frames and checks what reaches the screen. The fixture
 * puts a lens and a CameraBrain on one Main object; the brain picks a live virtual camera and
 * moves Main and its lens to match, so most tests read Eye() after Frames(). The groups cover
 * choosing and blending between cameras, orbiting a target, tracking a look-at target, riding a
 * path, and loading cameras from scene data. Expected positions follow from frame counts, since a
 * default frame lasts 0.125 s.
 */
#include "platform/render/camera.h"

#include <cmath>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/camera/camera_brain.h"
#include "platform/camera/fixed_virtual_camera.h"
#include "platform/camera/orbit_follow_camera.h"
#include "platform/camera/path.h"
#include "platform/camera/path_cart.h"
#include "platform/camera/register_camera_types.h"
#include "platform/core/world.h"
#include "platform/data/scene_loader.h"

using namespace platform;
using namespace platform::camera;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Members initialise in declaration order, and each one needs those above it: the scene comes from
// the world, Main from the scene, and both components from Main.
class CameraTest : public ::testing::Test {
 protected:
  World world;
  Scene& scene = world.CreateScene("S");
  SceneObject& main = scene.CreateObject("Main");
  render::Camera* lens = main.AddComponent<render::Camera>();
  CameraBrain* brain = main.AddComponent<CameraBrain>();

  // Creating a camera also activates it, so among equal priorities the latest call to this helper
  // wins. Tests that want a switch regardless of order pass a higher priority.
  FixedVirtualCamera& Fixed(const char* name, const glm::vec3& pos, float fov = 60.0f, int priority = 10) {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().localPosition = pos;
    auto* c = o.AddComponent<FixedVirtualCamera>();
    c->fieldOfView = fov;
    c->priority = priority;
    return *c;
  }
  // 1/8 s frames keep the sums of frame times exact.
  void Frames(int n, float dt = 0.125f) {
    for (int i = 0; i < n; ++i)
      world.RunFrame(dt);
  }
  glm::vec3 Eye() const { return main.GetTransform().Position(); }
};

TEST_F(CameraTest, BrainShowsTheHighestPriorityAndTheLatestActivatedAmongEquals) {
  // With no blend time a switch is complete in the frame that makes it, so the view can be
  // compared straight away.
  brain->defaultBlendTime = 0.0f;
  FixedVirtualCamera& a = Fixed("A", {1, 0, 0}, 50.0f);
  FixedVirtualCamera& b = Fixed("B", {2, 0, 0}, 40.0f);
  Frames(1);
  EXPECT_EQ(brain->LiveCamera(), &b);
  ExpectNear(Eye(), {2, 0, 0});
  EXPECT_EQ(lens->fieldOfView, 40.0f);

  a.Owner().SetActive(false);
  a.Owner().SetActive(true);  // re-activation makes it the most recent
  Frames(1);
  EXPECT_EQ(brain->LiveCamera(), &a);

  FixedVirtualCamera& high = Fixed("High", {3, 0, 0}, 60.0f, 20);
  Frames(1);
  EXPECT_EQ(brain->LiveCamera(), &high);
  // B is now more recent than High but still has priority 10 against 20.
  b.Owner().SetActive(false);
  b.Owner().SetActive(true);
  Frames(1);
  EXPECT_EQ(brain->LiveCamera(), &high) << "recency only breaks ties";

  // Both A and B are at priority 10 again; B returns because its re-activation came after A's.
  high.Owner().SetActive(false);
  Frames(1);
  EXPECT_EQ(brain->LiveCamera(), &b);
  ExpectNear(Eye(), {2, 0, 0});
}

TEST_F(CameraTest, BlendEasesInAndOutAndIsHalfwayAtHalfTheBlend) {
  Fixed("A", {0, 0, 0}, 40.0f);
  Frames(1);  // the first camera is a cut
  int finished = 0;
  // Subscribing after the first frame keeps the initial cut out of the count, leaving just the
  // blend from A to B.
  brain->blendFinished.Subscribe([&](VirtualCamera&) { ++finished; });
  FixedVirtualCamera& b = Fixed("B", {10, 0, 0}, 60.0f);
  Frames(4);  // 0.5 s of 2 s
  // Smoothstep is 3t² - 2t³, so t = 0.25 gives 0.1875 - 0.03125 = 0.15625, or x = 1.5625 of the 10
  // units.
  EXPECT_NEAR(Eye().x, 10.0f * 0.15625f, 1e-3f) << "smoothstep at a quarter";
  Frames(4);
  ExpectNear(Eye(), {5, 0, 0});
  EXPECT_NEAR(lens->fieldOfView, 50.0f, 1e-3f);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_EQ(finished, 0);
  Frames(8);
  ExpectNear(Eye(), {10, 0, 0});
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(brain->LiveCamera(), &b);
}

TEST_F(CameraTest, SwitchingBackMidBlendStartsFromTheViewOnScreen) {
  Fixed("A", {0, 0, 0});
  Frames(1);
  FixedVirtualCamera& b = Fixed("B", {10, 0, 0});
  // Eight frames are 1 s, half of the blend, so the view stands near x = 5 when B goes away.
  Frames(8);
  const glm::vec3 shown = Eye();
  b.Owner().SetActive(false);
  // A 1 ms frame barely advances the new blend. A cut to A would show x = 0 and a restart from B
  // would show 10, both far outside the tolerance.
  world.RunFrame(0.001f);
  EXPECT_NEAR(Eye().x, shown.x, 0.01f) << "no jump back to A";
  Frames(16);
  ExpectNear(Eye(), {0, 0, 0});
}

TEST_F(CameraTest, ABlendFollowsAnOutgoingCameraThatStaysLive) {
  FixedVirtualCamera& a = Fixed("A", {0, 0, 0});
  Frames(1);
  Fixed("B", {10, 0, 0}, 60.0f, 20);
  Frames(4);
  // A remains active here, so the blend must read its current position rather than one saved at
  // the switch. Halfway between (0, 8, 0) and (10, 0, 0) is (5, 4, 0).
  a.Owner().GetTransform().localPosition = {0, 8, 0};  // A keeps moving while the view leaves it
  Frames(4);
  ExpectNear(Eye(), {5, 4, 0});
}

// The expected vector is the camera's offset from the target, not a world position.
struct OrbitCase {
  float xAxis, yAxis;
  float targetYaw;
  OrbitBinding binding;
  glm::vec3 expected;
};

TEST_F(CameraTest, OrbitAxesPlaceTheCameraOnTheRings) {
  brain->defaultBlendTime = 0.0f;
  SceneObject& jet = scene.CreateObject("Jet");
  jet.GetTransform().localPosition = {100, 50, 0};
  auto* orbit = scene.CreateObject("Orbit").AddComponent<OrbitFollowCamera>();
  orbit->follow = &jet;
  // Each ring is {height, radius}. The vertical axis runs from 0 at the bottom ring through 0.5 at
  // the middle to 1 at the top, interpolating both numbers: 0.25 lies halfway between {0, 8} and
  // {2, 4}, giving height 1 and radius 6.
  orbit->topOrbit = {6, 2};
  orbit->middleOrbit = {2, 4};
  orbit->bottomOrbit = {0, 8};
  const OrbitCase cases[] = {
      {0, 0.5f, 0, OrbitBinding::LockToTargetHeading, {0, 2, -4}},   // behind the middle ring
      {90, 0.5f, 0, OrbitBinding::LockToTargetHeading, {-4, 2, 0}},  // looking right, from its left
      {180, 1.0f, 0, OrbitBinding::LockToTargetHeading, {0, 6, 2}},  // in front, top ring
      {0, 0.0f, 0, OrbitBinding::LockToTargetHeading, {0, 0, -8}},   // bottom ring
      {0, 0.25f, 0, OrbitBinding::LockToTargetHeading, {0, 1, -6}},  // between bottom and middle
      {0, 0.75f, 0, OrbitBinding::LockToTargetHeading, {0, 4, -3}},  // between middle and top
      {0, 0.5f, 90, OrbitBinding::LockToTargetHeading, {-4, 2, 0}},  // stays behind a turned target
      {0, 0.5f, 90, OrbitBinding::World, {0, 2, -4}},                // unless bound to the world
      {0, 2.0f, 0, OrbitBinding::LockToTargetHeading, {0, 6, -2}},   // the vertical axis is clamped
  };
  for (const OrbitCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "x " << c.xAxis << " y " << c.yAxis << " yaw " << c.targetYaw);
    // The horizontal angle gives an offset of x = -radius * sin and z = -radius * cos, so 90
    // degrees on the middle ring is (-4, 2, 0). Binding to the target's heading adds its yaw to
    // that angle, while the World binding ignores it.
    orbit->xAxisValue = c.xAxis;
    orbit->yAxisValue = c.yAxis;
    orbit->binding = c.binding;
    jet.GetTransform().SetEulerAngles({0, c.targetYaw, 0});
    Frames(1);
    const glm::vec3 eye = Eye();
    ExpectNear(eye - glm::vec3(100, 50, 0), c.expected);
    // Two unit vectors have a dot product of 1 only when they point the same way, so this proves
    // the view is aimed at the jet.
    EXPECT_NEAR(glm::dot(main.GetTransform().Forward(), glm::normalize(glm::vec3(100, 50, 0) - eye)), 1.0f,
                1e-4f);
  }
}

TEST_F(CameraTest, OrbitDampsTowardsItsRingAndForcedPositionsSetTheAxes) {
  SceneObject& jet = scene.CreateObject("Jet");
  auto* orbit = scene.CreateObject("Orbit").AddComponent<OrbitFollowCamera>();
  orbit->follow = &jet;
  orbit->positionDamping = 1.0f;
  Frames(1);
  const glm::vec3 start = orbit->State().position;
  jet.GetTransform().localPosition = {10, 0, 0};
  Frames(1);
  // Damping closes the gap exponentially with a time constant of 1 s: after 0.125 s the camera has
  // covered 1 - e^-0.125, about 11.75 percent, of the 10 units.
  EXPECT_NEAR(orbit->State().position.x - start.x, 10.0f * (1.0f - std::exp(-0.125f)), 1e-3f);

  // Damping is turned off so that the next frame lands exactly where the forced axes put the
  // camera.
  orbit->positionDamping = 0.0f;
  const glm::vec3 wanted = glm::vec3(10, 0, 0) + glm::vec3(3.0f, 2.5f, 0.0f);  // middle ring, to the right
  orbit->ForceCameraPosition(wanted);
  // An offset of +3 in x needs -3 * sin(angle) = 3, hence -90 degrees; a height of 2.5 matches the
  // middle ring, hence 0.5.
  EXPECT_NEAR(orbit->xAxisValue, -90.0f, 1e-3f);
  EXPECT_NEAR(orbit->yAxisValue, 0.5f, 1e-4f);
  Frames(1);
  ExpectNear(orbit->State().position, wanted);
}

float FakeAxis(std::string_view name) {
  return name == "Mouse X" ? 0.5f : 0.0f;
}

TEST_F(CameraTest, OrbitAxesFollowNamedInputInUnscaledTime) {
  SceneObject& jet = scene.CreateObject("Jet");
  auto* orbit = scene.CreateObject("Orbit").AddComponent<OrbitFollowCamera>();
  orbit->follow = &jet;
  orbit->xAxisInput = "Mouse X";
  orbit->xAxisSpeed = 100.0f;
  SetAxisSource(&FakeAxis);
  // Slow motion must not slow the input: two unscaled frames give 12.5 degrees, where scaled time
  // would give 2.5.
  Time::SetTimeScale(0.2f);
  Frames(2);
  SetAxisSource(nullptr);
  EXPECT_NEAR(orbit->xAxisValue, 2 * 0.125f * 0.5f * 100.0f, 1e-3f);
}

TEST_F(CameraTest, FixedCameraKeepsFacingAMovingTarget) {
  FixedVirtualCamera& cam = Fixed("Cam", {0, 10, 0});
  SceneObject& target = scene.CreateObject("Target");
  cam.lookAt = &target;
  for (const glm::vec3 p : {glm::vec3(0, 0, 20), glm::vec3(-5, 10, 0), glm::vec3(3, 2, -7)}) {
    target.GetTransform().localPosition = p;
    Frames(1);
    const glm::vec3 want = glm::normalize(p - glm::vec3(0, 10, 0));
    // The camera's own object has to turn as well as Main, so both are compared with the same
    // direction.
    EXPECT_NEAR(glm::dot(cam.GetTransform().Forward(), want), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(main.GetTransform().Forward(), want), 1.0f, 1e-5f);
  }
}

TEST_F(CameraTest, CartRunsAlongTheWaypointsAndCarriesItsChildren) {
  auto* path = scene.CreateObject("Route").AddComponent<Path>();
  path->waypoints = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  // Straight legs make the length exactly 10 + 10, so distances translate directly into positions.
  path->smooth = false;
  path->Owner().GetTransform().localPosition = {0, 100, 0};
  SceneObject& cartObj = scene.CreateObject("Cart");
  SceneObject& jet = cartObj.CreateChild("Jet");
  jet.GetTransform().localPosition = {0, 1, 0};
  auto* cart = cartObj.AddComponent<PathCart>();
  cart->path = path;
  cart->speed = 5.0f;
  EXPECT_NEAR(path->Length(), 20.0f, 1e-4f);

  Frames(8);  // 1 s
  ExpectNear(cartObj.GetTransform().Position(), {5, 100, 0});
  ExpectNear(cartObj.GetTransform().Forward(), {1, 0, 0});
  ExpectNear(jet.GetTransform().Position(), {5, 101, 0});
  // Two more seconds bring the distance to 15, which is 5 units into the second leg.
  Frames(16);
  ExpectNear(cartObj.GetTransform().Position(), {10, 100, 5});
  ExpectNear(cartObj.GetTransform().Forward(), {0, 0, 1});
  // Ten further seconds would reach 65, so the position is held at the end of the 20-unit path.
  Frames(80);  // an open path ends the ride
  ExpectNear(cartObj.GetTransform().Position(), {10, 100, 10});

  path->looped = true;  // the closing leg back to the start is 14.14 m
  // This is one full lap plus 5 units. The frame adds 5 * 0.125 = 0.625 and the lap wraps away,
  // leaving 5.625 on the first leg.
  cart->position = 20.0f + 10.0f * std::sqrt(2.0f) + 5.0f;
  Frames(1);
  ExpectNear(cartObj.GetTransform().Position(), {5.625f, 100, 0});
}

TEST_F(CameraTest, SmoothPathsPassThroughTheirWaypoints) {
  auto* path = scene.CreateObject("Route").AddComponent<Path>();
  path->waypoints = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 5, 10}};
  float walked = 0.0f;
  glm::vec3 prev = path->PositionAt(0.0f);
  int next = 1;
  // Walk the curve in small steps: each waypoint comes within a step, and the path's length is the walk.
  for (float d = 0.05f; d <= path->Length() + 1e-4f; d += 0.05f) {
    const glm::vec3 p = path->PositionAt(d);
    walked += glm::length(p - prev);
    prev = p;
    // Waypoints must be met in order, as next only advances past the one currently sought. Samples
    // lie at most 0.05 apart, so none can be stepped over.
    if (next < 4 && glm::length(p - path->waypoints[static_cast<std::size_t>(next)]) < 0.05f) ++next;
  }
  EXPECT_EQ(next, 4);
  EXPECT_NEAR(walked, path->Length(), 0.1f);
  // A distance far beyond the end clamps to the last waypoint.
  ExpectNear(path->PositionAt(1e6f), {0, 5, 10});
}

TEST_F(CameraTest, CameraTypesLoadFromSceneDataWithInheritedFields) {
  // The loader has to know the component type names before it builds the tree.
  RegisterCameraTypes();
  std::string error;
  auto tree = BuildObjectTree(Json::parse(R"({"name": "Rig", "children": [
      {"name": "Jet"},
      {"name": "Cam", "components": [{"type": "OrbitFollowCamera", "follow": "@Rig/Jet", "priority": 30,
        "fieldOfView": 45, "middleOrbit": [1, 2], "binding": "World"}]}]})"),
                              "test", &error);
  ASSERT_TRUE(tree) << error;
  SceneObject& rig = scene.AdoptRoot(std::move(tree));
  auto* orbit = rig.Find("Cam")->GetComponent<OrbitFollowCamera>();
  EXPECT_EQ(orbit->priority, 30);
  EXPECT_EQ(orbit->follow.Get(), rig.Find("Jet"));
  brain->defaultBlendTime = 0.0f;
  Frames(1);
  // The loaded ring has height 1 and radius 2 around a jet at the origin, with both axes at their
  // defaults.
  ExpectNear(Eye(), {0, 1, -2});
  EXPECT_EQ(lens->fieldOfView, 45.0f);
}

}  // namespace

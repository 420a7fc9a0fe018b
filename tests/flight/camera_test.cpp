/*
 * Checks the two helpers that steer an orbit camera: one holds its axes at remembered angles, the
 * other places it once its references are set. Both tests use the world and stepping of
 * FlightFixture but build no jet, and the helpers act during Steps, so fields are written first
 * and read after a step.
 */
#include "platform/camera/orbit_follow_camera.h"
#include "platform/core/log.h"

#include "flight/initial_free_look_camera_position.h"
#include "flight/recentring_cam.h"
#include "flight_fixture.h"

namespace {

using platform::camera::OrbitFollowCamera;
using CameraTest = FlightFixture;

TEST_F(CameraTest, RecentringPinsTheOrbitAxesOnlyWhileSet) {
  platform::SceneObject& rig = scene->CreateObject("Rig");
  auto* orbit = rig.AddComponent<OrbitFollowCamera>();
  orbit->xAxisValue = 30;
  orbit->yAxisValue = 0.8f;
  // Inactive while it is wired, as a scene file builds it: the angles are taken at creation.
  platform::SceneObject& pin = scene->CreateObject("Pin");
  pin.SetActive(false);
  auto* recentre = pin.AddComponent<game::RecentringCam>();
  recentre->freeLookCamera = orbit;
  pin.SetActive(true);
  EXPECT_FLOAT_EQ(recentre->oldCamPosX, 30);
  EXPECT_FLOAT_EQ(recentre->oldCamPosY, 0.8f);

  // Both axes are moved away from the remembered 30 and 0.8, so a later match can come only from
  // the helper.
  orbit->xAxisValue = 90;
  orbit->yAxisValue = 0.1f;
  Steps(1);
  EXPECT_FLOAT_EQ(orbit->xAxisValue, 90) << "free while resetPosY is off";
  // This one flag governs the horizontal axis as well as the vertical one.
  recentre->resetPosY = true;
  Steps(1);
  EXPECT_FLOAT_EQ(orbit->xAxisValue, 30);
  EXPECT_FLOAT_EQ(orbit->yAxisValue, 0.8f);
}

TEST_F(CameraTest, InitialPositionPlacesTheOrbitCameraOrSaysWhatIsMissing) {
  platform::SceneObject& camObject = scene->CreateObject("FreeLook");
  auto* orbit = camObject.AddComponent<OrbitFollowCamera>();
  platform::SceneObject& target = scene->CreateObject("Target");
  {
    platform::log::Capture log;
    // The camera and position are given but the look-at target is left out, so the step should log
    // an error and leave the camera at the origin.
    auto* unset = scene->CreateObject("Unset").AddComponent<game::InitialFreeLookCameraPosition>();
    unset->freeLookCamera = orbit;
    unset->desiredCameraPosition = {5, 5, 5};
    Steps(1);
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "desired look-at position is not set"));
    EXPECT_EQ(camObject.GetTransform().Position(), glm::vec3(0)) << "nothing moves when half-wired";
  }
  auto* place = scene->CreateObject("Place").AddComponent<game::InitialFreeLookCameraPosition>();
  place->freeLookCamera = orbit;
  place->desiredLookAtPosition = &target;
  place->desiredCameraPosition = {10, 20, -30};
  Steps(1);
  EXPECT_EQ(camObject.GetTransform().Position(), glm::vec3(10, 20, -30));
  // The camera has to refer to this very object, not to a copy of its position.
  EXPECT_EQ(orbit->lookAt.Get(), &target);
}

}  // namespace

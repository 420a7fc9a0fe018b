/*
 * Ties the flight components, their fields and the controller's callable methods to names in the
 * registry. The public function does its work on the first call only: it runs a helper for the jet
 * controller, whose list is by far the longest, and then registers the smaller components itself.
 * A table of names for the controller's state enum comes first, so that it is known before the
 * controller's fields are registered.
 */
#include "flight/register_flight_types.h"

#include "platform/data/field_codec.h"
#include "platform/physics/layer_mask_codec.h"
#include "platform/render/render_codecs.h"

#include "flight/airplane_wheels.h"
#include "flight/check_is_grounded.h"
#include "flight/initial_free_look_camera_position.h"
#include "flight/recentring_cam.h"
#include "flight/simple_air_plane_collider.h"
#include "flight/simple_air_plane_controller.h"
#include "flight/simple_airplane_camera.h"

// Stands outside namespace game because a template of namespace platform can be specialised only
// from a namespace that encloses it. It also has to come before the first code that would use the
// general template for this enum.
template <>
struct platform::EnumNames<game::SimpleAirPlaneController::AirplaneState> {
  // The names carry no values, so a name's place in the array is its only tie to an enumerator.
  // Adding or moving an enumerator needs the same change here, or states would be read and written
  // under the wrong name.
  static constexpr const char* names[] = {"Flying", "Landing", "Takeoff"};
};

namespace game {

using platform::RegisterType;

namespace {

// Kept apart from the public function only for its length. Some of these fields are written while
// the game runs: CheckIsGrounded sets touchedDown at each ground test, so a value given through
// the registry lasts only until the next test by a sensor of this jet.
void RegisterController() {
  using C = SimpleAirPlaneController;
  // The whole list is one chained expression, so a new entry goes before the final semicolon.
  // Strings repeat the member names letter for letter, odd spellings such as canControll included.
  // Case matters: currentSpeed and planeIsDead are fields, while CurrentSpeed and PlaneIsDead are
  // two of the eight methods at the end of the chain.
  RegisterType<C>("SimpleAirPlaneController")
      .Field("canControll", &C::canControll)
      .Field("isAI", &C::isAI)
      .Field("isRaining", &C::isRaining)
      .Field("islandingGear", &C::islandingGear)
      .Field("jetEngineFlame", &C::jetEngineFlame)
      .Field("jetShadow", &C::jetShadow)
      .Field("waterShower", &C::waterShower)
      .Field("deadMat", &C::deadMat)
      .Field("mainBody", &C::mainBody)
      .Field("groundCheck", &C::groundCheck)
      .Field("jetCam", &C::jetCam)
      .Field("completeCam", &C::completeCam)
      .Field("groundCam", &C::groundCam)
      .Field("rb", &C::rb)
      .Field("isGrounded", &C::isGrounded)
      .Field("touchedDown", &C::touchedDown)
      .Field("landingSpeed", &C::landingSpeed)
      .Field("onGroundAcceleration", &C::onGroundAcceleration)
      .Field("airBornAcceleration", &C::airBornAcceleration)
      .Field("onGroundPitchGyro", &C::onGroundPitchGyro)
      .Field("onGroundRollGyro", &C::onGroundRollGyro)
      .Field("airBornPitchGyro", &C::airBornPitchGyro)
      .Field("airBornRollGyro", &C::airBornRollGyro)
      .Field("onGroundPitch_nonGyro", &C::onGroundPitch_nonGyro)
      .Field("onGroundRoll_nonGyro", &C::onGroundRoll_nonGyro)
      .Field("airBornPitch_nonGyro", &C::airBornPitch_nonGyro)
      .Field("airBornRoll_nonGyro", &C::airBornRoll_nonGyro)
      .Field("wheelColliders", &C::wheelColliders)
      .Field("airPlaneColliders", &C::airPlaneColliders)
      .Field("maxSpeed", &C::maxSpeed)
      .Field("maxSpeedconst", &C::maxSpeedconst)
      .Field("speedMultiplier", &C::speedMultiplier)
      .Field("currentYawSpeed", &C::currentYawSpeed)
      .Field("currentPitchSpeed", &C::currentPitchSpeed)
      .Field("currentRollSpeed", &C::currentRollSpeed)
      .Field("currentSpeed", &C::currentSpeed)
      .Field("currentEngineLightIntensity", &C::currentEngineLightIntensity)
      .Field("currentEngineSoundPitch", &C::currentEngineSoundPitch)
      .Field("planeIsDead", &C::planeIsDead)
      .Field("roll", &C::roll)
      .Field("pitch", &C::pitch)
      .Field("sensitivityRollGyro", &C::sensitivityRollGyro)
      .Field("sensitivityPitchGyro", &C::sensitivityPitchGyro)
      .Field("sensitivityRollNonGyro", &C::sensitivityRollNonGyro)
      .Field("sensitivityPitchNonGyro", &C::sensitivityPitchNonGyro)
      .Field("deadzone", &C::deadzone)
      .Field("inputH", &C::inputH)
      .Field("inputV", &C::inputV)
      .Field("hVelocity", &C::hVelocity)
      .Field("targetInputH", &C::targetInputH)
      .Field("inputTurbo", &C::inputTurbo)
      .Field("inputYawLeft", &C::inputYawLeft)
      .Field("inputYawRight", &C::inputYawRight)
      .Field("airplaneState", &C::airplaneState)
      .Field("tailFlapers", &C::tailFlapers)
      .Field("rightFlapers", &C::rightFlapers)
      .Field("leftFlapers", &C::leftFlapers)
      .Field("landingGear_b", &C::landingGear_b)
      .Field("frontTire", &C::frontTire)
      .Field("rightTire", &C::rightTire)
      .Field("leftTire", &C::leftTire)
      .Field("trailThickness", &C::trailThickness)
      .Field("wingTrailEffects", &C::wingTrailEffects)
      .Field("yawSpeed", &C::yawSpeed)
      .Field("pitchSpeed", &C::pitchSpeed)
      .Field("rollSpeed", &C::rollSpeed)
      .Field("yawTurboMultiplier", &C::yawTurboMultiplier)
      .Field("pitchTurboMultiplier", &C::pitchTurboMultiplier)
      .Field("rollTurboMultiplier", &C::rollTurboMultiplier)
      .Field("defaultSpeed", &C::defaultSpeed)
      .Field("turboSpeed", &C::turboSpeed)
      .Field("accelerating", &C::accelerating)
      .Field("deaccelerating", &C::deaccelerating)
      .Field("turboHeatingSpeed", &C::turboHeatingSpeed)
      .Field("turboCooldownSpeed", &C::turboCooldownSpeed)
      .Field("turboHeat", &C::turboHeat)
      .Field("turboOverheatOver", &C::turboOverheatOver)
      .Field("turboOverheat", &C::turboOverheat)
      .Field("engineSoundSource", &C::engineSoundSource)
      .Field("maxEngineSound", &C::maxEngineSound)
      .Field("defaultSoundPitch", &C::defaultSoundPitch)
      .Field("turboSoundPitch", &C::turboSoundPitch)
      .Field("propelSpeedMultiplier", &C::propelSpeedMultiplier)
      .Field("propellers", &C::propellers)
      .Field("turbineLightDefault", &C::turbineLightDefault)
      .Field("turbineLightTurbo", &C::turbineLightTurbo)
      .Field("turbineLights", &C::turbineLights)
      .Field("crashCollidersRoot", &C::crashCollidersRoot)
      .Field("gyro", &C::gyro)
      .Op("OnToggleValueChangedLandingGear", &C::OnToggleValueChangedLandingGear)
      .Op("ChangeSpeedMultiplier", &C::ChangeSpeedMultiplier)
      .Op("PercentToMaxSpeed", &C::PercentToMaxSpeed)
      .Op("CurrentSpeed", &C::CurrentSpeed)
      .Op("UsingTurbo", &C::UsingTurbo)
      .Op("TurboHeatValue", &C::TurboHeatValue)
      .Op("TurboOverheating", &C::TurboOverheating)
      .Op("PlaneIsDead", &C::PlaneIsDead);
}

}  // namespace

void RegisterFlightTypes() {
  static bool done = false;
  if (done) return;
  // Set ahead of the work, so repeated or nested calls return early and this function registers
  // each type once.
  done = true;
  RegisterController();
  // Not every value set here survives the start: OnStart replaces thisController with the
  // controller found among the parents. It also copies height to the altimeter's maximum just that
  // once, so a later change to height lengthens the ray but leaves the slider's range as it was.
  // The private reported_ flag has no entry.
  RegisterType<CheckIsGrounded>("CheckIsGrounded")
      .Field("height", &CheckIsGrounded::height)
      .Field("touchDownHeight", &CheckIsGrounded::touchDownHeight)
      .Field("thisController", &CheckIsGrounded::thisController)
      .Field("currentAltitude", &CheckIsGrounded::currentAltitude)
      .Field("shadowOfset", &CheckIsGrounded::shadowOfset)
      .Field("groundLayer", &CheckIsGrounded::groundLayer);
  // The name collideSometing is spelled the same way in the class, and data that refers to the
  // field by name has to use that spelling.
  RegisterType<SimpleAirPlaneCollider>("SimpleAirPlaneCollider")
      .Field("collideSometing", &SimpleAirPlaneCollider::collideSometing)
      .Field("controller", &SimpleAirPlaneCollider::controller);
  // A collider set through this field is replaced at start by the one on the component's own
  // object, or by none if the object has no wheel collider.
  RegisterType<AirplaneWheels>("AirplaneWheels").Field("wheelCol", &AirplaneWheels::wheelCol);
  // The class has no members of its own, so the name is all there is to register; the entry lets
  // scene data use it as a marker.
  RegisterType<KeepWheelsGrounded>("KeepWheelsGrounded");
  // The camera field is called freeLook here, while the next two types call theirs freeLookCamera,
  // so the names cannot be exchanged between them.
  RegisterType<SimpleAirplaneCamera>("SimpleAirplaneCamera")
      .Field("airPlaneController", &SimpleAirplaneCamera::airPlaneController)
      .Field("freeLook", &SimpleAirplaneCamera::freeLook)
      .Field("cameraDefaultFov", &SimpleAirplaneCamera::cameraDefaultFov)
      .Field("cameraTurboFov", &SimpleAirplaneCamera::cameraTurboFov)
      .Field("windEffect", &SimpleAirplaneCamera::windEffect);
  // OnCreate overwrites both saved angles when it finds a camera. Despite its name, resetPosY
  // switches the pinning of both axes, not just Y.
  RegisterType<RecentringCam>("RecentringCam")
      .Field("freeLookCamera", &RecentringCam::freeLookCamera)
      .Field("resetPosY", &RecentringCam::resetPosY)
      .Field("oldCamPosY", &RecentringCam::oldCamPosY)
      .Field("oldCamPosX", &RecentringCam::oldCamPosX);
  // Both references must be set before the component starts, or the camera is not moved. An unset
  // desiredCameraPosition is no error: it stands for the world origin, and the camera is put
  // there.
  RegisterType<InitialFreeLookCameraPosition>("InitialFreeLookCameraPosition")
      .Field("freeLookCamera", &InitialFreeLookCameraPosition::freeLookCamera)
      .Field("desiredLookAtPosition", &InitialFreeLookCameraPosition::desiredLookAtPosition)
      .Field("desiredCameraPosition", &InitialFreeLookCameraPosition::desiredCameraPosition);
}

}  // namespace game

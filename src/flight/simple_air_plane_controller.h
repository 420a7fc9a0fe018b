#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/camera/fixed_virtual_camera.h"
#include "platform/camera/orbit_follow_camera.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/toggle.h"

namespace game {

class CheckIsGrounded;
class SimpleAirPlaneCollider;
class Mission;

// Flies one aircraft: the pilot's stick or tilt, the HUD throttle and gear toggle become motion. In
// flight the body is kinematic and moved here every physics step; below landing speed, on a grounded
// start and after a crash the physics engine takes it (gravity, collisions).
class SimpleAirPlaneController : public platform::Component {
 public:
  enum class AirplaneState : std::int32_t { Flying = 0, Landing = 1, Takeoff = 2 };

  // Raised at the end of StartAirBorn and StartGrounded, on the main thread. Listeners must not
  // destroy the controller.
  static inline platform::Event<> OnControllerInitilized;

  bool canControll = false;
  bool isAI = false;
  bool isRaining = false;
  bool islandingGear = false;
  std::vector<platform::Ref<platform::SceneObject>> jetEngineFlame;
  platform::Ref<platform::SceneObject> jetShadow;
  platform::Ref<platform::render::ParticleSystem> waterShower;
  std::shared_ptr<platform::render::Material> deadMat;
  platform::Ref<platform::SceneObject> mainBody;
  platform::Ref<CheckIsGrounded> groundCheck;
  platform::Ref<platform::camera::OrbitFollowCamera> jetCam;
  platform::Ref<platform::camera::FixedVirtualCamera> completeCam;
  platform::Ref<platform::camera::FixedVirtualCamera> groundCam;
  platform::Ref<platform::physics::Rigidbody> rb;
  bool isGrounded = false;
  bool touchedDown = false;
  float landingSpeed = 60;
  float onGroundAcceleration = 10;
  float airBornAcceleration = 10;
  float onGroundPitchGyro = 0.3f;
  float onGroundRollGyro = 0.3f;
  float airBornPitchGyro = 0.3f;
  float airBornRollGyro = 0.3f;
  float onGroundPitch_nonGyro = 0.3f;
  float onGroundRoll_nonGyro = 0.3f;
  float airBornPitch_nonGyro = 0.3f;
  float airBornRoll_nonGyro = 0.3f;
  platform::Ref<platform::SceneObject> wheelColliders;
  std::vector<platform::Ref<SimpleAirPlaneCollider>> airPlaneColliders;
  float maxSpeed = 0.6f;
  float maxSpeedconst = 0.6f;
  float speedMultiplier = 1;
  float currentYawSpeed = 0;
  float currentPitchSpeed = 0;
  float currentRollSpeed = 0;
  float currentSpeed = 0;
  float currentEngineLightIntensity = 1;
  float currentEngineSoundPitch = 1;
  bool planeIsDead = false;
  float roll = 0;
  float pitch = 0;
  float sensitivityRollGyro = 0.3f;
  float sensitivityPitchGyro = 0.3f;
  float sensitivityRollNonGyro = 0.3f;
  float sensitivityPitchNonGyro = 0.3f;
  float deadzone = 0.1f;
  float inputH = 0;
  float inputV = 0;
  float hVelocity = 0;
  float targetInputH = 0;
  bool inputTurbo = false;
  bool inputYawLeft = false;
  bool inputYawRight = false;
  AirplaneState airplaneState = AirplaneState::Flying;
  std::vector<platform::Ref<platform::SceneObject>> tailFlapers;
  std::vector<platform::Ref<platform::SceneObject>> rightFlapers;
  std::vector<platform::Ref<platform::SceneObject>> leftFlapers;
  bool landingGear_b = false;
  platform::Ref<platform::SceneObject> frontTire;
  platform::Ref<platform::SceneObject> rightTire;
  platform::Ref<platform::SceneObject> leftTire;
  float trailThickness = 0.045f;
  std::vector<platform::Ref<platform::render::TrailRenderer>> wingTrailEffects;
  float yawSpeed = 50;
  float pitchSpeed = 100;
  float rollSpeed = 200;
  float yawTurboMultiplier = 0.3f;
  float pitchTurboMultiplier = 0.5f;
  float rollTurboMultiplier = 1.0f;
  float defaultSpeed = 10;
  float turboSpeed = 20;
  float accelerating = 10;
  float deaccelerating = 5;
  float turboHeatingSpeed = 20;
  float turboCooldownSpeed = 10;
  float turboHeat = 0;
  float turboOverheatOver = 50;
  bool turboOverheat = false;
  platform::Ref<platform::audio::AudioSource> engineSoundSource;
  float maxEngineSound = 1;
  float defaultSoundPitch = 1;
  float turboSoundPitch = 1.5f;
  float propelSpeedMultiplier = 100;
  std::vector<platform::Ref<platform::SceneObject>> propellers;
  float turbineLightDefault = 1;
  float turbineLightTurbo = 5;
  std::vector<platform::Ref<platform::render::Light>> turbineLights;
  platform::Ref<platform::SceneObject> crashCollidersRoot;
  bool gyro = false;  // the device gyroscope was taken at start (the input service owns the device)

  void StartAirBorn(float startSpeed, Mission* mission);
  void StartGrounded(float startSpeed, Mission* mission);
  void OnToggleValueChangedLandingGear(bool on);
  void ChangeSpeedMultiplier(float value);
  float PercentToMaxSpeed() const { return currentSpeed * speedMultiplier / turboSpeed; }
  float CurrentSpeed() const { return currentSpeed * speedMultiplier; }
  bool UsingTurbo() const { return maxSpeed == turboSpeed; }
  float TurboHeatValue() const { return turboHeat; }
  bool TurboOverheating() const { return turboOverheat; }
  bool PlaneIsDead() const { return planeIsDead; }

  void FlyingUpdate();
  void Movement();
  void HandleInputs();
  bool HitSometing();
  void Crash();
  // The legs fold over `seconds`; 0 sets them at once (a start shows its gear already in place).
  void LandingGearDown(float seconds = kGearFoldSeconds);
  void LandingGearUp(float seconds = kGearFoldSeconds);
  static constexpr float kGearFoldSeconds = 3;

  // Rescales `value` so that the zone around 0 reads 0 and the rest of -1..1 keeps its full range.
  static float ApplyDeadZone(float value, float zone);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void MakeCrashSensors();
  void TurboStep(float dt);
  void ControlSurfaces();
  void EngineSound(float dt);
  void PropellersAndLights(float dt);
  void ExhaustFlames();
  void WingTrailSwitch();
  void SetBodyDynamic(bool dynamic);
  void SetUp();
  void ApplyGear(bool down);
  bool TiltMode() const;

  bool started_ = false;  // physics steps can come before the first frame: fly only once set up
  platform::Ref<platform::ui::Toggle> gearToggle_;  // the HUD toggle we listen to
  platform::Event<bool>::Token gearToken_ = 0;
};

}  // namespace game

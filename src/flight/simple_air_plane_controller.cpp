/*
 * Drives one aircraft from set-up through flight, landing and crash. A start call or the first
 * frame runs the one-time set-up; after that each physics step moves the jet, reads the controls,
 * polls the crash sensors and settles whether physics or this code holds the body. Motion comes
 * before the input reading, so a step flies on the controls and top speed worked out in the step
 * before. The ground sensor writes touchedDown from outside once a frame, and the HUD throttle and
 * gear toggle feed in through the shared UI manager, which may be absent.
 */
#include "flight/simple_air_plane_controller.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tween.h"

#include "audio/sound_manager.h"
#include "flight/check_is_grounded.h"
#include "flight/simple_air_plane_collider.h"
#include "flight/smooth_damp.h"
#include "flight/touchdown.h"
#include "hud/ui_manager.h"
#include "missions/game_manager.h"
#include "missions/mission.h"

namespace game {

using platform::SceneObject;
using platform::Time;
using platform::input::Input;
using platform::physics::CollisionDetectionMode;
using platform::physics::Rigidbody;

namespace {

constexpr int kTurboKey = 304;
// In metres, compared with the ground sensor's altitude reading.
constexpr float kGearToggleAltitude = 70;
constexpr float kLandedSpeed = 5;
// Exactly this speed leaves the blur as it was; only above or below it is the amount rewritten.
constexpr float kBlurSpeed = 80;
constexpr float kRollSmoothTime = 0.3f;

}  // namespace

float SimpleAirPlaneController::ApplyDeadZone(float value, float zone) {
  if (std::fabs(value) < zone) return 0;
  // A zone of the whole range would divide by zero: nothing passes it.
  if (zone >= 1) return 0;
  // Subtracting the zone makes the output start from 0 at its edge instead of jumping, and the
  // division restores the full range. With a zone of 0.1, an input of 0.55 gives 0.45 / 0.9 = 0.5,
  // and 1 still gives 1.
  return value > 0 ? (value - zone) / (1 - zone) : (value + zone) / (1 - zone);
}

// Without a HUD the jet is flown by stick.
bool SimpleAirPlaneController::TiltMode() const {
  return UI_Manager::instance && UI_Manager::instance->isGyroControll;
}

// The body is fetched at creation because a start call can come before OnStart and needs it to
// switch physics on or off.
void SimpleAirPlaneController::OnCreate() {
  rb = Owner().GetComponent<Rigidbody>();
}

void SimpleAirPlaneController::OnStart() {
  SetUp();
}

// The mission may place the jet before the first frame reaches OnStart: the placing calls this first,
// so its body, gear and speed are never overwritten by the set-up afterwards.
void SimpleAirPlaneController::SetUp() {
  if (started_) return;
  gyro = true;
  UI_Manager* hud = UI_Manager::instance.Get();
  if (hud && hud->acceleration) {
    hud->acceleration->maxValue = maxSpeed;
    hud->acceleration->minValue = 0;
  }
  // TurboStep rewrites maxSpeed on every living step, so the configured value is kept here.
  maxSpeedconst = maxSpeed;
  groundCheck = Owner().GetComponentInChildren<CheckIsGrounded>();
  jetCam = Owner().GetComponentInChildren<platform::camera::OrbitFollowCamera>();
  if (hud && hud->landingGear) {
    // The toggle is remembered so that OnDisable unsubscribes from the one that was subscribed to,
    // even if the HUD holds another by then.
    gearToggle_ = hud->landingGear.Get();
    gearToken_ =
        hud->landingGear->onValueChanged.Subscribe([this](bool on) { OnToggleValueChangedLandingGear(on); });
    // The wheels and legs mirror the toggle from the start, so a jet placed on the runway stands on them.
    ApplyGear(hud->landingGear->IsOn());
  }
  if (TiltMode()) Input::SetGyroEnabled(true);
  speedMultiplier = 1;
  currentSpeed = defaultSpeed;
  // The jet begins kinematic and without gravity; StartGrounded hands it to physics after this has
  // run.
  if (Rigidbody* body = rb.Get()) {
    body->isKinematic = true;
    body->useGravity = false;
    body->collisionDetectionMode = CollisionDetectionMode::ContinuousSpeculative;
  }
  MakeCrashSensors();
  for (const auto& trail : wingTrailEffects)
    if (trail) trail->Owner().SetActive(false);
  // Set last, since OnPhysicsStep does nothing until the sensors, gear and speeds are in place.
  started_ = true;
}

void SimpleAirPlaneController::OnDisable() {
  // The subscribed callback captures this object, so it has to be gone before the object is.
  // Clearing the reference makes a second disable harmless.
  if (gearToggle_) gearToggle_->onValueChanged.Unsubscribe(gearToken_);
  gearToggle_.Reset();
  gearToken_ = 0;
}

// Turns each collider under the crash root into a trigger with a sensor that reports to this
// controller. Sensors already listed are kept, and the new ones are appended.
void SimpleAirPlaneController::MakeCrashSensors() {
  if (!crashCollidersRoot) return;
  std::vector<platform::Collider*> found;
  crashCollidersRoot->GetComponentsInChildren<platform::Collider>(found);
  airPlaneColliders.reserve(airPlaneColliders.size() + found.size());
  for (platform::Collider* collider : found) {
    collider->isTrigger = true;
    SceneObject& o = collider->Owner();
    auto* sensor = o.AddComponent<SimpleAirPlaneCollider>();
    sensor->controller = this;
    airPlaneColliders.emplace_back(sensor);
    // An object with several colliders gets one sensor for each but a single body, because the
    // second pass finds the body added by the first.
    if (!o.GetComponent<Rigidbody>()) {
      auto* body = o.AddComponent<Rigidbody>();
      body->isKinematic = true;
      body->useGravity = false;
      body->collisionDetectionMode = CollisionDetectionMode::ContinuousSpeculative;
    }
  }
}

// Gravity and the kinematic flag change together: a dynamic body falls and collides, a kinematic
// one goes only where Movement puts it. Without a body the call does nothing.
void SimpleAirPlaneController::SetBodyDynamic(bool dynamic) {
  if (Rigidbody* body = rb.Get()) {
    body->isKinematic = !dynamic;
    body->useGravity = dynamic;
  }
}

// Set-up comes first so that it cannot later undo the kinematic body, raised gear and position
// given here. Without a mission or a start position the jet stays where it is. Listeners are told
// last and see the finished state.
void SimpleAirPlaneController::StartAirBorn(float /*startSpeed*/, Mission* mission) {
  SetUp();
  SetBodyDynamic(false);
  isGrounded = false;
  airplaneState = AirplaneState::Flying;
  if (mission && mission->startPosition) {
    GetTransform().SetPosition(mission->startPosition->GetTransform().Position());
    GetTransform().SetRotation(mission->startPosition->GetTransform().Rotation());
  }
  if (UI_Manager::instance && UI_Manager::instance->landingGear)
    UI_Manager::instance->landingGear->SetIsOn(false);
  // An unchanged toggle raises no event: the legs and wheels follow the start, not the toggle's past.
  ApplyGear(false);
  if (OnControllerInitilized.HasListeners()) OnControllerInitilized.Invoke();
}

void SimpleAirPlaneController::StartGrounded(float /*startSpeed*/, Mission* mission) {
  SetUp();
  // Physics takes the jet from the start, so gravity settles it on its wheels.
  SetBodyDynamic(true);
  if (mission && mission->startPosition) {
    GetTransform().SetPosition(mission->startPosition->GetTransform().Position());
    GetTransform().SetRotation(mission->startPosition->GetTransform().Rotation());
  }
  if (UI_Manager::instance && UI_Manager::instance->landingGear)
    UI_Manager::instance->landingGear->SetIsOn(true);
  ApplyGear(true);
  if (OnControllerInitilized.HasListeners()) OnControllerInitilized.Invoke();
  // A runway start stands still on its wheels with the throttle closed: rolling and lifting off are
  // the pilot's (the listeners above may have opened the throttle to the mission's start speed).
  currentSpeed = 0;
  // All three throttle values must be zero. Movement runs before TurboStep recomputes maxSpeed, so
  // a leftover maxSpeed would accelerate the first step; TurboStep derives maxSpeed from
  // defaultSpeed; and FlyingUpdate reloads defaultSpeed from the slider.
  defaultSpeed = 0;
  maxSpeed = 0;
  airplaneState = AirplaneState::Landing;
  if (UI_Manager::instance && UI_Manager::instance->acceleration)
    UI_Manager::instance->acceleration->SetValue(0);
}

// Sets legs, wheels and flag at once for a start, where the toggle's own handler lets the legs
// fold over their normal time.
void SimpleAirPlaneController::ApplyGear(bool down) {
  if (down)
    LandingGearDown(0);
  else
    LandingGearUp(0);
  if (wheelColliders) wheelColliders->SetActive(down);
  islandingGear = down;
}

void SimpleAirPlaneController::OnToggleValueChangedLandingGear(bool on) {
  if (on)
    LandingGearDown();
  else
    LandingGearUp();
  if (wheelColliders) wheelColliders->SetActive(on);
  islandingGear = on;
}

// Clamps to 0..1, so 1.4 becomes 1 and -0.2 becomes 0. TurboStep scales the top speed by it
// outside turbo.
void SimpleAirPlaneController::ChangeSpeedMultiplier(float value) {
  speedMultiplier = value < 0 ? 0 : (value > 1 ? 1 : value);
}

void SimpleAirPlaneController::OnPhysicsStep() {
  if (!started_) return;
  FlyingUpdate();
  if (isRaining && waterShower) waterShower->Owner().SetActive(true);
}

// One physics step. A dead jet skips motion, input and the crash test, but the HUD and body
// handling below still run.
void SimpleAirPlaneController::FlyingUpdate() {
  UI_Manager* hud = UI_Manager::instance.Get();
  if (!planeIsDead) {
    Movement();
    // Both flags are needed: isGrounded records that a landing was accepted, touchedDown that the
    // short ray still finds ground.
    const bool onGround = isGrounded && touchedDown;
    if (onGround) {
      if (groundCam) groundCam->Owner().SetActive(true);
    } else {
      if (jetCam) jetCam->Owner().SetActive(true);
      if (groundCam) groundCam->Owner().SetActive(false);
    }
    if (isGrounded && currentSpeed <= kLandedSpeed && GameManager::instance)
      GameManager::instance->hasLanded = true;
    HandleInputs();
    if (!planeIsDead && HitSometing()) Crash();
  }
  // The gear toggle becomes usable once the jet has climbed to 70 metres. The altitude is the last
  // one measured, as the sensor keeps it while its ray finds nothing.
  if (groundCheck && groundCheck->currentAltitude >= kGearToggleAltitude && hud && hud->landingGear) {
    hud->landingGear->Owner().SetActive(true);
    hud->landingGear->interactable = true;
  }
  if (hud && hud->acceleration) defaultSpeed = hud->acceleration->Value();
  // Too slow to fly, so gravity takes over. HandleInputs gives the body back only at or above
  // landingSpeed, so the two conditions cannot both hold at one speed.
  if (currentSpeed < landingSpeed) {
    SetBodyDynamic(true);
    airplaneState = AirplaneState::Landing;
  }
  if (!isGrounded && !planeIsDead && touchedDown &&
      Touchdown::Lands(currentSpeed, landingSpeed, islandingGear, GetTransform().Rotation())) {
    isGrounded = true;
    // The wheels take the jet: physics holds it up, and it sits level on them, so rolling on along
    // its nose never drives it into the ground (a dive is not gentle and stays for the sensors).
    const glm::quat attitude = GetTransform().Rotation();
    if (islandingGear && Touchdown::GentleAttitude(attitude)) {
      SetBodyDynamic(true);
      const glm::quat level = Touchdown::OnWheels(attitude);
      // A dot product of 0.99999 is a difference of about half a degree; closer than that, the
      // rotation is not rewritten. The absolute value is needed because a quaternion and its
      // negative are the same rotation.
      if (std::fabs(glm::dot(level, attitude)) < 0.99999f) GetTransform().SetRotation(level);
    }
  }
  // Losing the ground under the short ray ends the landing, so the next contact is judged afresh.
  if (!touchedDown) isGrounded = false;
}

void SimpleAirPlaneController::Movement() {
  const float dt = Time::DeltaTime();
  platform::Transform& t = GetTransform();
  t.Translate(glm::vec3(0, 0, currentSpeed * dt));
  const bool onGround = isGrounded && touchedDown;
  if (!TiltMode()) {
    if (onGround) {
      accelerating = onGroundAcceleration;
      sensitivityPitchNonGyro = onGroundPitch_nonGyro;
      sensitivityRollNonGyro = onGroundRoll_nonGyro;
      if (inputYawRight)
        t.Rotate(glm::vec3(0, currentYawSpeed * dt, 0));
      else if (inputYawLeft)
        t.Rotate(glm::vec3(0, -currentYawSpeed * dt, 0));
    } else {
      accelerating = airBornAcceleration;
      // With the gear down, the pitch sensitivity last in force is kept, so the airborne value
      // returns only once the gear is up.
      if (!islandingGear) sensitivityPitchNonGyro = airBornPitch_nonGyro;
      sensitivityRollNonGyro = airBornRoll_nonGyro;
      // hVelocity carries the smoothing state between steps; the roll eases towards the stick
      // instead of snapping to it.
      targetInputH = SmoothDamp(targetInputH, inputH, hVelocity, kRollSmoothTime, dt);
      t.Rotate(glm::vec3(0, 0, -targetInputH * currentRollSpeed * dt));
      t.Rotate(glm::vec3(inputV * currentPitchSpeed * dt, 0, 0));
    }
  } else {
    if (canControll) {
      // The gyroscope gives turn rates, so they are summed into a held attitude, which then steers
      // the jet until it is tilted back or recentred.
      roll += inputH;
      pitch += inputV;
    }
    if (onGround) {
      accelerating = onGroundAcceleration;
      sensitivityPitchGyro = onGroundPitchGyro;
      sensitivityRollGyro = onGroundRollGyro;
      t.Rotate(glm::vec3(0, currentYawSpeed * roll * dt, 0));
    } else {
      accelerating = airBornAcceleration;
      sensitivityPitchGyro = airBornPitchGyro;
      sensitivityRollGyro = airBornRollGyro;
      targetInputH = SmoothDamp(targetInputH, roll, hVelocity, kRollSmoothTime, dt);
      t.Rotate(glm::vec3(0, 0, -2 * targetInputH * currentRollSpeed * dt));
      t.Rotate(glm::vec3(pitch * currentPitchSpeed * dt, 0, 0));
    }
  }
  if (GameManager::instance && GameManager::instance->radialBlur) {
    if (currentSpeed > kBlurSpeed)
      GameManager::instance->radialBlur->blurAmount = 0.05f;
    else if (currentSpeed < kBlurSpeed)
      GameManager::instance->radialBlur->blurAmount = 0;
  }
  // The speed closes in on maxSpeed and then hovers around it, since at or above the limit it
  // drops again. Braking applies only while one braking step would still end above the limit;
  // nearer than that the gentler slowing takes over.
  if (currentSpeed < maxSpeed)
    currentSpeed += accelerating * dt;
  else if (onGround && currentSpeed - Touchdown::kGroundBraking * dt > maxSpeed)
    // The wheel brakes: a closed throttle stops the roll-out on the strip, not a kilometre past it.
    currentSpeed -= std::fmax(deaccelerating, Touchdown::kGroundBraking) * dt;
  else
    currentSpeed -= deaccelerating * dt;
  // A closed throttle slows the jet to a stop, never into rolling backwards.
  if (currentSpeed < 0) currentSpeed = 0;
  // Runs last, so the limits it picks govern the next step.
  TurboStep(dt);
}

// Picks the speed, turn rates, light and sound for turbo or normal flight and tracks the heat.
// With the default rates, heat climbs 20 a second, so turbo lasts about five seconds from cold;
// past 100 it locks out until cooling at 10 a second brings it down to 50, about five seconds
// more.
void SimpleAirPlaneController::TurboStep(float dt) {
  const bool turbo = inputTurbo && !turboOverheat;
  const float trailGoal = turbo ? trailThickness : 0.0f;
  if (!turbo) {
    if (turboHeat > 0)
      turboHeat -= turboCooldownSpeed * dt;
    else
      turboHeat = 0;
    if (turboOverheat && turboHeat <= turboOverheatOver) turboOverheat = false;
    maxSpeed = defaultSpeed * speedMultiplier;
    currentYawSpeed = yawSpeed;
    currentPitchSpeed = pitchSpeed;
    currentRollSpeed = rollSpeed;
    currentEngineLightIntensity = turbineLightDefault;
    currentEngineSoundPitch = defaultSoundPitch;
  } else {
    if (turboHeat > 100) {
      turboHeat = 100;
      turboOverheat = true;
    } else {
      turboHeat += turboHeatingSpeed * dt;
    }
    maxSpeed = turboSpeed;
    currentYawSpeed = yawSpeed * yawTurboMultiplier;
    currentPitchSpeed = pitchSpeed * pitchTurboMultiplier;
    currentRollSpeed = rollSpeed * rollTurboMultiplier;
    currentEngineLightIntensity = turbineLightTurbo;
    currentEngineSoundPitch = turboSoundPitch;
  }
  // Each step closes a fraction of the remaining gap: at dt 0.02 that is a fifth, so a trail
  // growing to 0.045 goes 0, 0.009, 0.0162. The cap at 1 stops a long step from overshooting.
  const float k = std::fmin(1.0f, std::fmax(0.0f, 10 * dt));
  for (const auto& trail : wingTrailEffects)
    if (trail) trail->startWidth += (trailGoal - trail->startWidth) * k;
}

void SimpleAirPlaneController::HandleInputs() {
  // For a computer-flown jet the stick and tilt values are left as they stand.
  if (!isAI) {
    if (TiltMode()) {
      const glm::vec3 rate = Input::GyroRotationRate();
      // Only pitch passes through the dead zone; roll takes the rate directly.
      inputV = ApplyDeadZone(-rate.x, deadzone) * sensitivityPitchGyro;
      inputH = rate.y * sensitivityRollGyro;
      // Recentring takes the current attitude of the phone as level.
      if (Input::RecenterRequested()) roll = pitch = 0;
    } else {
      const float h = Input::GetAxis("Horizontal");
      const float v = Input::GetAxis("Vertical");
      inputYawLeft = h < 0;
      inputYawRight = h > 0;
      inputH = h * sensitivityRollNonGyro;
      inputV = v * sensitivityPitchNonGyro;
    }
  }
  // On the ground the roll input steers the nose, so the yaw flags follow its sign whatever set
  // it.
  if (isGrounded) {
    inputYawLeft = inputH < 0;
    inputYawRight = inputH > 0;
  }
  ControlSurfaces();
  UI_Manager* hud = UI_Manager::instance.Get();
  if (hud && hud->landingGear && !hud->landingGear->IsOn()) airplaneState = AirplaneState::Flying;
  inputTurbo = Input::GetKey(kTurboKey);
  // Lift-off: a negative pitch input at landing speed or more takes the body back from physics.
  // Slower than that the jet stays on its wheels.
  if (inputV < 0 && currentSpeed >= landingSpeed) {
    isGrounded = false;
    SetBodyDynamic(false);
  }
}

bool SimpleAirPlaneController::HitSometing() {
  for (const auto& sensor : airPlaneColliders) {
    if (sensor && sensor->collideSometing) {
      // One hit clears every sensor, so several touching at once count as a single crash and no
      // stale flag is left behind.
      for (const auto& s : airPlaneColliders)
        if (s) s->collideSometing = false;
      return true;
    }
  }
  return false;
}

void SimpleAirPlaneController::Crash() {
  GameManager* session = GameManager::instance.Get();
  // Only the player's own jet fails the level: a scenery or rival aircraft with a controller may
  // crash without ending the player's attempt.
  if (session && session->playerJet.Get() == this) session->LevelFailedSequence();
  if (SoundManager::instance) SoundManager::instance->Play("crash");
  SetBodyDynamic(true);
  // The sensors become solid and lose their own bodies, so the wreck collides instead of only
  // detecting.
  for (const auto& sensor : airPlaneColliders) {
    if (!sensor) continue;
    SceneObject& o = sensor->Owner();
    if (auto* collider = o.GetComponent<platform::Collider>()) collider->isTrigger = false;
    if (auto* body = o.GetComponent<Rigidbody>()) platform::Destroy(*body);
  }
  // Stops further motion, input and crash tests in later steps.
  planeIsDead = true;
  if (session && !session->crashExplosion.empty()) {
    // The first piece of each flap group marks an explosion point, giving up to three; an empty
    // group or a missing piece is passed over.
    for (const auto* group : {&rightFlapers, &leftFlapers, &tailFlapers}) {
      if (group->empty() || !group->front()) continue;
      const platform::Transform& at = group->front()->GetTransform();
      if (SceneObject* boom = platform::Instantiate(session->crashExplosion)) {
        boom->GetTransform().SetPosition(at.Position());
        boom->GetTransform().SetRotation(at.Rotation());
      }
    }
  }
  if (mainBody && deadMat)
    if (auto* renderer = mainBody->GetComponent<platform::render::MeshRenderer>())
      renderer->material = deadMat;
}

}  // namespace game

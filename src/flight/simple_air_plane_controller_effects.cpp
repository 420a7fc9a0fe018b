// The cosmetic half of the controller: engine sound, propellers, lights, flames, trails, control
// surfaces and the gear fold. None of it feeds back into the flight.
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"

#include "flight/simple_air_plane_controller.h"

namespace game {

using platform::Time;

namespace {

constexpr float kPropellerDetailSpin = 3000;  // degrees per second from which the blur disc shows
constexpr float kTrailSpeed = 60;

// v eased towards `goal` at `rate` per second over `dt`.
float Ease(float v, float goal, float rate, float dt) {
  return v + (goal - v) * std::clamp(rate * dt, 0.0f, 1.0f);
}

// Every member of `group` turned about its local x to `angle`, keeping its local y and z.
void TweenX(const std::vector<platform::Ref<platform::SceneObject>>& group, float angle, float duration) {
  for (const auto& member : group) {
    if (!member) continue;
    platform::Transform& t = member->GetTransform();
    const glm::vec3 e = t.LocalEulerAngles();
    // Restarted every physics step: replacing keeps one tween per surface instead of a pile of them,
    // and no older, longer tween takes over once the stick is released.
    platform::tween::LocalRotate(t, glm::vec3(angle, e.y, e.z), duration).ReplaceOthers();
  }
}

void FoldLeg(const platform::Ref<platform::SceneObject>& leg, int axis, float angle, float seconds) {
  if (!leg) return;
  platform::Transform& t = leg->GetTransform();
  glm::vec3 e = t.LocalEulerAngles();
  e[axis] = angle;
  // Replacing also ends a fold still running, so an instant set is not undone by it.
  platform::tween::LocalRotate(t, e, seconds).ReplaceOthers();
  if (seconds <= 0) t.SetLocalEulerAngles(e);
}

}  // namespace

void SimpleAirPlaneController::OnFrame() {
  const float dt = Time::DeltaTime();
  EngineSound(dt);
  PropellersAndLights(dt);
  ExhaustFlames();
  yawSpeed = currentSpeed < 5 ? 0.0f : 12.0f;
  deaccelerating = currentSpeed > 150 ? 15.0f : 3.0f;
  WingTrailSwitch();
}

void SimpleAirPlaneController::EngineSound(float dt) {
  platform::audio::AudioSource* engine = engineSoundSource.Get();
  if (!engine) return;
  switch (airplaneState) {
    case AirplaneState::Flying:
      engine->pitch = Ease(engine->pitch, currentEngineSoundPitch, 10, dt);
      engine->volume =
          planeIsDead ? Ease(engine->volume, 0, 10, dt) : Ease(engine->volume, maxEngineSound, 1, dt);
      break;
    case AirplaneState::Landing:
      engine->pitch = Ease(engine->pitch, defaultSoundPitch, 1, dt);
      engine->volume = Ease(engine->volume, 0.2f, 1, dt);
      break;
    case AirplaneState::Takeoff:
      engine->pitch = Ease(engine->pitch, turboSoundPitch, 1, dt);
      engine->volume = Ease(engine->volume, maxEngineSound, 1, dt);
      break;
  }
}

void SimpleAirPlaneController::PropellersAndLights(float dt) {
  if (!propellers.empty()) {
    const float spin = planeIsDead ? 0.0f : currentSpeed * propelSpeedMultiplier;
    const bool detail = spin >= kPropellerDetailSpin;
    for (const auto& propeller : propellers) {
      if (!propeller) continue;
      propeller->GetTransform().Rotate(glm::vec3(0, 0, spin * dt));
      if (platform::SceneObject* disc = propeller->Child(0)) disc->SetActive(detail);
    }
  }
  for (const auto& light : turbineLights)
    if (light)
      light->intensity = Ease(light->intensity, planeIsDead ? 0.0f : currentEngineLightIntensity, 10, dt);
}

void SimpleAirPlaneController::ExhaustFlames() {
  if (jetEngineFlame.empty()) return;
  const float s = maxSpeedconst != 0 ? std::clamp(maxSpeed / maxSpeedconst * 1.7f + 0.1f, 0.1f, 3.0f) : 0.1f;
  for (const auto& flame : jetEngineFlame) {
    if (!flame) {
      platform::log::Error("One or more target transforms are not assigned!");
      continue;
    }
    flame->GetTransform().localScale = glm::vec3(1, 1, s);
  }
}

void SimpleAirPlaneController::WingTrailSwitch() {
  const bool on = currentSpeed >= kTrailSpeed;
  for (const auto& trail : wingTrailEffects)
    if (trail && trail->Owner().ActiveSelf() != on) trail->Owner().SetActive(on);
}

void SimpleAirPlaneController::ControlSurfaces() {
  // The roll input is the stick scaled by the jet's sensitivity, so the ailerons answer half the
  // stick's travel of this jet, not a fixed input that a gentle jet never reaches.
  const float sensitivity = TiltMode() ? sensitivityRollGyro : sensitivityRollNonGyro;
  const float half = 0.5f * std::fabs(sensitivity);
  if (half > 0 && inputH > half) {
    TweenX(rightFlapers, -40, 2);
    TweenX(leftFlapers, 40, 2);
  } else if (half > 0 && inputH < -half) {
    TweenX(rightFlapers, 30, 3);
    TweenX(leftFlapers, -30, 3);
  } else {
    TweenX(rightFlapers, 0, 1);
    TweenX(leftFlapers, 0, 1);
  }
  if (inputV > 0)
    TweenX(tailFlapers, -40, 2);
  else if (inputV < 0)
    TweenX(tailFlapers, 40, 2);
  else
    TweenX(tailFlapers, 0, 1);
}

void SimpleAirPlaneController::LandingGearDown(float seconds) {
  FoldLeg(frontTire, 0, 0, seconds);
  FoldLeg(rightTire, landingGear_b ? 0 : 2, 0, seconds);
  FoldLeg(leftTire, 2, 0, seconds);
}

void SimpleAirPlaneController::LandingGearUp(float seconds) {
  FoldLeg(frontTire, 0, 85, seconds);
  FoldLeg(rightTire, landingGear_b ? 0 : 2, landingGear_b ? 85.0f : -85.0f, seconds);
  FoldLeg(leftTire, 2, 85, seconds);
}

}  // namespace game

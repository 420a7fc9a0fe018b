/*
 * Turns two axis values into a point around the follow target and moves the camera towards it.
 * Compute first adds axis input to the values, then finds the orbit point, damps position_ and
 * aims the view. ForceCameraPosition runs the same geometry backwards, from a world point to axis
 * values, so a change to Offset or OrbitAt has to be matched there. The axis source is a single
 * pointer shared by the orbit cameras.
 */
#include "platform/camera/orbit_follow_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"

namespace platform::camera {
namespace {

AxisSource gAxisSource = nullptr;

// The result lies in [-180, 180): 190 leaves 10 after fmod and ends as -170, while -190 leaves
// -10, is lifted to 350 and ends as 170.
float Wrap180(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  if (degrees < 0.0f) degrees += 360.0f;
  return degrees - 180.0f;
}

// Where the camera sits relative to the target for a view heading (degrees) and an orbit.
glm::vec3 Offset(float headingDegrees, const glm::vec2& orbit) {
  const float a = glm::radians(headingDegrees);
  return {-std::sin(a) * orbit.y, orbit.x, -std::cos(a) * orbit.y};
}

}  // namespace

void SetAxisSource(AxisSource source) {
  gAxisSource = source;
}

glm::vec2 OrbitFollowCamera::OrbitAt(float y) const {
  y = std::clamp(y, 0.0f, 1.0f);
  if (y <= 0.5f) return glm::mix(bottomOrbit, middleOrbit, y * 2.0f);
  // At y = 0.75 the mix factor is 0.5, halfway between middle and top.
  return glm::mix(middleOrbit, topOrbit, y * 2.0f - 1.0f);
}

float OrbitFollowCamera::TargetHeading(const SceneObject& target) {
  if (binding == OrbitBinding::World) return 0.0f;
  const glm::vec3 f = target.GetTransform().Forward();
  // Pointing straight up or down the heading is undefined: keep the last one.
  if (f.x * f.x + f.z * f.z > 1e-6f) lastHeading_ = glm::degrees(std::atan2(f.x, f.z));
  return lastHeading_;
}

void OrbitFollowCamera::ForceCameraPosition(const glm::vec3& worldPosition) {
  SceneObject* target = follow.Get();
  if (!target) {
    GetTransform().SetPosition(worldPosition);
    return;
  }
  const glm::vec3 d = worldPosition - target->GetTransform().Position();
  // Straight above or below the target there is no heading, so xAxisValue is kept. Both components
  // are negated because Offset places the camera opposite to its heading.
  if (d.x * d.x + d.z * d.z > 1e-8f)
    xAxisValue = Wrap180(glm::degrees(std::atan2(-d.x, -d.z)) - TargetHeading(*target));
  // The vertical axis whose orbit height matches (heights are expected to grow from bottom to top).
  auto along = [](float h, float lo, float hi) {
    return hi != lo ? std::clamp((h - lo) / (hi - lo), 0.0f, 1.0f) : 0.0f;
  };
  // With the default orbits, a height of 3.5 lies halfway from 2.5 to 4.5 and gives 0.75.
  yAxisValue = d.y <= middleOrbit.x ? 0.5f * along(d.y, bottomOrbit.x, middleOrbit.x)
                                    : 0.5f + 0.5f * along(d.y, middleOrbit.x, topOrbit.x);
  position_ = worldPosition;
  forced_ = true;
  GetTransform().SetPosition(worldPosition);
}

CameraState OrbitFollowCamera::Compute(float dt, bool snap) {
  if (gAxisSource) {
    const float inputDt = Time::UnscaledDeltaTime();
    if (!xAxisInput.empty())
      xAxisValue = Wrap180(xAxisValue + gAxisSource(xAxisInput) * xAxisSpeed * inputDt);
    if (!yAxisInput.empty())
      yAxisValue = std::clamp(yAxisValue + gAxisSource(yAxisInput) * yAxisSpeed * inputDt, 0.0f, 1.0f);
  }
  Transform& self = GetTransform();
  CameraState s;
  s.fieldOfView = fieldOfView;
  SceneObject* target = follow.Get();
  glm::vec3 aim{0.0f};
  bool hasAim = false;
  if (target) {
    const glm::vec3 f = target->GetTransform().Position();
    const glm::vec3 desired = f + Offset(TargetHeading(*target) + xAxisValue, OrbitAt(yAxisValue));
    // A forced position survives the first-update snap, so damping eases away from it; without
    // damping the orbit point applies at once.
    if ((snap && !forced_) || positionDamping <= 0.0f)
      position_ = desired;
    else
      position_ += (desired - position_) * (1.0f - std::exp(-dt / positionDamping));
    aim = f;
    hasAim = true;
  } else {
    position_ = self.Position();
  }
  forced_ = false;
  if (SceneObject* l = lookAt.Get()) {
    aim = l->GetTransform().Position();
    hasAim = true;
  }
  s.position = position_;
  s.rotation = hasAim ? LookRotation(aim - position_, self.Rotation()) : self.Rotation();
  return s;
}

}  // namespace platform::camera

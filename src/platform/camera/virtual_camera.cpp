/*
 * Runs a camera's per-frame update and supplies the pose maths that cameras share. OnEnable marks
 * the camera fresh and joins the camera system; the next UpdateCamera passes that mark to Compute
 * as snap, clears it and copies the pose to the transform. A pose left from before deactivation is
 * thus not smoothed from.
 */
#include "platform/camera/virtual_camera.h"

#include <cmath>

#include "platform/camera/camera_system.h"
#include "platform/core/scene_object.h"

namespace platform::camera {

CameraState Blend(const CameraState& from, const CameraState& to, float w) {
  CameraState s;
  s.position = glm::mix(from.position, to.position, w);
  s.rotation = glm::normalize(glm::slerp(from.rotation, to.rotation, w));
  s.fieldOfView = from.fieldOfView + (to.fieldOfView - from.fieldOfView) * w;
  return s;
}

glm::quat LookRotation(const glm::vec3& direction, const glm::quat& fallback) {
  // Normalizing a near-zero vector would divide by almost nothing, so the caller's rotation is
  // returned instead.
  if (glm::dot(direction, direction) < 1e-12f) return fallback;
  const glm::vec3 f = glm::normalize(direction);
  // Straight up or down, world up is no use: keep the old heading's up instead.
  const glm::vec3 up = std::abs(f.y) > 0.9999f ? fallback * glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(f, up);
}

void VirtualCamera::UpdateCamera(float deltaSeconds) {
  state_ = Compute(deltaSeconds, fresh_);
  fresh_ = false;
  Transform& t = GetTransform();
  t.SetPosition(state_.position);
  t.SetRotation(state_.rotation);
}

void VirtualCamera::OnEnable() {
  fresh_ = true;
  stamp_ = CameraSystem::Current().Add(*this);
}

void VirtualCamera::OnDisable() {
  // Uses Existing rather than Current and skips the removal when it returns null.
  if (CameraSystem* system = CameraSystem::Existing()) system->Remove(*this);
}

}  // namespace platform::camera

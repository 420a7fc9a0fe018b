#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace platform::camera {

// What a virtual camera shows: a world pose and a lens.
struct CameraState {
  glm::vec3 position{0.0f};                    // world, metres
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world; the view looks down +Z
  float fieldOfView = 60.0f;                   // vertical, degrees
};

// Blend of two states: w = 0 is `from`, 1 is `to`.
CameraState Blend(const CameraState& from, const CameraState& to, float w);

// A candidate view. Every live (active and enabled) virtual camera computes its pose once per frame in
// the camera stage and writes it to its own transform; the camera brain shows the live one with the
// highest priority. Cameras are switched by activating and deactivating their objects.
class VirtualCamera : public Component {
 public:
  int priority = 10;          // higher wins; among equals the most recently activated
  float fieldOfView = 60.0f;  // vertical, degrees

  const CameraState& State() const { return state_; }
  // False until the first update after activation has computed a state.
  bool HasState() const { return !fresh_; }
  // Grows with every activation of any virtual camera: larger means activated more recently.
  std::uint64_t ActivationStamp() const { return stamp_; }

  // Computes this frame's state and writes the pose to the transform. Called by the camera stage.
  void UpdateCamera(float deltaSeconds);

 protected:
  // This frame's state. `snap`: first update since activation, so no smoothing from a stale pose.
  virtual CameraState Compute(float deltaSeconds, bool snap) = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  CameraState state_;
  bool fresh_ = true;
  std::uint64_t stamp_ = 0;
};

// Rotation whose forward (+Z) points along `direction`, keeping world up where it can; `fallback` for
// a zero direction.
glm::quat LookRotation(const glm::vec3& direction, const glm::quat& fallback);

}  // namespace platform::camera

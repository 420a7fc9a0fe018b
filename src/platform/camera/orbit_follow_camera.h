#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/camera/virtual_camera.h"
#include "platform/core/scene_object.h"

namespace platform {
template <class E>
struct EnumNames;
}

namespace platform::camera {

// What the horizontal orbit angle is measured from.
enum class OrbitBinding : std::uint8_t {
  LockToTargetHeading,  // the target's heading (its forward on the ground plane): 0 stays behind it
  World,                // world +Z
};

// Where orbit cameras read named input axes ("Mouse X", "Horizontal"); installed by the input service.
// Called on the main thread in the camera stage; must not activate or destroy objects.
using AxisSource = float (*)(std::string_view axisName);
void SetAxisSource(AxisSource source);

// Orbits a follow target on three stacked rings (top, middle, bottom) and aims at a look-at target.
// The horizontal axis turns the view around the target; the vertical axis slides between the rings,
// interpolating height and radius linearly from bottom (0) over middle (0.5) to top (1).
class OrbitFollowCamera : public VirtualCamera {
 public:
  Ref<SceneObject> follow;            // the object orbited; empty: the camera stays where its transform is
  Ref<SceneObject> lookAt;            // the object aimed at; empty: the follow target
  glm::vec2 topOrbit{4.5f, 1.75f};    // (height above the target, radius), metres
  glm::vec2 middleOrbit{2.5f, 3.0f};  // (height above the target, radius), metres
  glm::vec2 bottomOrbit{0.4f, 1.3f};  // (height above the target, radius), metres
  OrbitBinding binding = OrbitBinding::LockToTargetHeading;
  float xAxisValue = 0.0f;  // heading of the view, degrees: 0 looks the way the target faces, from behind it
  float yAxisValue = 0.5f;  // 0: bottom orbit, 0.5: middle, 1: top
  std::string xAxisInput;   // input axis that turns xAxisValue; empty: set by code only
  std::string yAxisInput;   // input axis that moves yAxisValue; empty: set by code only
  float xAxisSpeed = 300.0f;     // degrees per second at full input (unscaled time)
  float yAxisSpeed = 2.0f;       // orbit span per second at full input (unscaled time)
  float positionDamping = 0.0f;  // seconds for the camera to close most (63%) of a gap to its orbit point

  // Places the camera at a world position: the axes take the values that put the orbit closest to it.
  void ForceCameraPosition(const glm::vec3& worldPosition);

 protected:
  CameraState Compute(float deltaSeconds, bool snap) override;

 private:
  float TargetHeading(const SceneObject& target);
  glm::vec2 OrbitAt(float y) const;

  glm::vec3 position_{0.0f};
  bool forced_ = false;
  float lastHeading_ = 0.0f;
};

}  // namespace platform::camera

template <>
struct platform::EnumNames<platform::camera::OrbitBinding> {
  static constexpr const char* names[] = {"LockToTargetHeading", "World"};
};

#pragma once

#include <glm/gtc/quaternion.hpp>

namespace game {

// When a jet meeting the ground counts as a landing. At or below its landing speed any touch-down
// puts it on its wheels, as it always did. A little faster, on the approach, it may still land, but
// only coming down (the nose below the horizon: a jet just lifted off is climbing away, not landing),
// with the gear down and the nose and wings near level: a dive, a steep bank or a belly touch is
// left to the crash sensors.
struct Touchdown {
  // The fastest landing touch-down, as a share of the landing speed: the top of the dial's band.
  static constexpr float kSpeedFactor = 1.2f;
  static constexpr float kMaxNoseDownDegrees = 7;
  static constexpr float kMaxBankDegrees = 20;
  // m/s² the wheels brake by while the throttle is below the rolling speed.
  static constexpr float kGroundBraking = 8;

  static float SpeedLimit(float landingSpeed) { return landingSpeed * kSpeedFactor; }
  // The nose is at most kMaxNoseDownDegrees below the horizon and the wings at most kMaxBankDegrees
  // off level (a raised nose is fine: the main wheels touch first).
  static bool GentleAttitude(const glm::quat& rotation);
  // The nose points below the horizon.
  static bool ComingDown(const glm::quat& rotation);
  // A touch-down at `speed` puts the jet on its wheels.
  static bool Lands(float speed, float landingSpeed, bool gearDown, const glm::quat& rotation);
  // The jet's heading with the nose and wings level: how it sits on its wheels.
  static glm::quat OnWheels(const glm::quat& rotation);
};

}  // namespace game

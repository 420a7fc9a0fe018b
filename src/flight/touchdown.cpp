/*
 * Judges from speed, gear and attitude whether touching the ground counts as a landing, and gives
 * the level pose for a jet on its wheels. It works from the arguments alone and keeps no state
 * between calls.
 */
#include "flight/touchdown.h"

#include <cmath>

namespace game {

namespace {

float Degrees(float radians) {
  return radians * 180.0f / 3.14159265f;
}

}  // namespace

bool Touchdown::GentleAttitude(const glm::quat& rotation) {
  const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
  const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
  const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
  if (up.y <= 0) return false;  // upside down
  // Rounding can leave the component slightly beyond 1, where asin returns NaN, so it is clamped
  // first.
  const float noseDown = Degrees(std::asin(std::fmax(-1.0f, std::fmin(1.0f, -forward.y))));
  const float bank = Degrees(std::asin(std::fmax(-1.0f, std::fmin(1.0f, std::fabs(right.y)))));
  return noseDown <= kMaxNoseDownDegrees && bank <= kMaxBankDegrees;
}

bool Touchdown::ComingDown(const glm::quat& rotation) {
  return (rotation * glm::vec3(0, 0, 1)).y < 0;
}

bool Touchdown::Lands(float speed, float landingSpeed, bool gearDown, const glm::quat& rotation) {
  if (speed <= landingSpeed) return true;
  // With a landing speed of 50 the limit is 60, so 55 must pass these tests while 50 never reaches
  // them.
  return gearDown && speed <= SpeedLimit(landingSpeed) && ComingDown(rotation) && GentleAttitude(rotation);
}

glm::quat Touchdown::OnWheels(const glm::quat& rotation) {
  glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
  forward.y = 0;
  // A nose pointing straight up or down has no heading to normalise.
  if (glm::dot(forward, forward) < 1e-8f) return rotation;
  forward = glm::normalize(forward);
  return glm::angleAxis(std::atan2(forward.x, forward.z), glm::vec3(0, 1, 0));
}

}  // namespace game

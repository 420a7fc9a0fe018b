/*
 * Each frame steps straight towards the target in all three axes, then turns by yaw alone and adds
 * a roll sized by the turn still left.
 */
#include "missions/airplane_ai.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace game {

using namespace platform;

void AirplaneAI::OnFrame() {
  const SceneObject* goal = target.Get();
  if (!goal) return;
  Transform& t = GetTransform();
  const glm::vec3 d = goal->GetTransform().Position() - t.Position();
  const float distance = glm::length(d);
  if (distance <= desiredDistance) return;
  const float dt = Time::DeltaTime();
  // With a desiredDistance of 0 the two positions can nearly coincide; the zero vector avoids
  // dividing by that tiny length.
  const glm::vec3 direction = distance > 1e-5f ? d / distance : glm::vec3(0.0f);
  t.SetPosition(t.Position() + direction * speed * dt);

  const glm::quat heading = QuatFromEuler({0.0f, glm::degrees(std::atan2(d.x, d.z)), 0.0f});
  const glm::quat turned = glm::slerp(t.Rotation(), heading, std::clamp(dt * turnSpeed, 0.0f, 1.0f));
  t.SetRotation(turned);

  // A quaternion and its negative are the same rotation, hence abs; min keeps rounding from
  // pushing acos out of its domain.
  const float cosHalf = std::min(std::abs(glm::dot(turned, heading)), 1.0f);
  // With the default limit, 30 degrees left to turn banks 30, while 120 banks 45.
  const float bank = std::clamp(glm::degrees(2.0f * std::acos(cosHalf)), 0.0f, maxRollAngle);
  const glm::vec3 forward = t.Forward();
  const float sign = d.x * forward.z - d.z * forward.x >= 0 ? 1.0f : -1.0f;
  t.Rotate(glm::vec3(0.0f, 0.0f, bank * sign));
}

}  // namespace game

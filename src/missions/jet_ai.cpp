#include "missions/jet_ai.h"

#include <cmath>

#include <glm/glm.hpp>

#include "platform/core/log.h"
#include "platform/core/time.h"

#include "flight/check_is_grounded.h"
#include "flight/simple_air_plane_controller.h"

namespace game {

using namespace platform;

namespace {

constexpr float kAimAbove = 4.0f;      // metres above a waypoint the autopilot aims at
constexpr float kLowAltitude = 10.0f;  // below this the autopilot always climbs
constexpr float kZeroLength = 1e-5f;

}  // namespace

void JetAI::OnStart() {
  if (!checkPoints.empty()) target = checkPoints[0];
  controller = Owner().GetComponent<SimpleAirPlaneController>();
  if (!controller) {
    log::Error("JetAI " + Owner().Path() + ": no SimpleAirPlaneController on the object; it steers nothing");
    return;
  }
  controller->isAI = true;
}

void JetAI::OnFrame() {
  SimpleAirPlaneController* jet = controller.Get();
  SceneObject* goal = target.Get();
  if (!jet || !goal) return;
  // With no waypoints left there is nowhere to fly: hold the stick neutral rather than circle.
  if (checkPoints.empty()) {
    jet->inputH = 0;
    jet->inputV = 0;
    jet->inputYawLeft = false;
    jet->inputYawRight = false;
    return;
  }

  const Transform& self = GetTransform();
  const glm::vec3 d = goal->GetTransform().Position() + glm::vec3(0, kAimAbove, 0) - self.Position();
  glm::vec3 local = self.InverseTransformDirection(d);
  const float length = glm::length(local);
  local = length > kZeroLength ? local / length : glm::vec3(0.0f);

  const float heading = std::atan2(local.x, local.z);
  const CheckIsGrounded* ground = jet->groundCheck.Get();
  const float climb = ground && ground->currentAltitude < kLowAltitude ? 1.0f : std::atan2(local.y, local.z);

  const float dt = Time::DeltaTime();
  jet->inputH = heading * senctivity_X * dt;
  jet->inputV = -(climb * senctivity_Y * dt);
  jet->inputYawLeft = jet->inputH < 0;
  jet->inputYawRight = jet->inputH > 0;

  if (glm::length(d) <= waypointDistance) {
    const int n = static_cast<int>(checkPoints.size());
    // Scene data may leave the index anywhere: wrap it into the list.
    currentCheckpoint = ((currentCheckpoint + 1) % n + n) % n;
    target = checkPoints[static_cast<std::size_t>(currentCheckpoint)];
  }
}

}  // namespace game

#include "missions/tutorials/turn_tutorial.h"

#include <cmath>

#include <glm/glm.hpp>

#include "flight/simple_air_plane_controller.h"

namespace game {

namespace {

constexpr float kTurnGoal = 45;  // degrees of heading change

// Compass heading of the nose seen from above, in degrees; 0 when it points straight up or down.
float HeadingDegrees(const glm::vec3& forward) {
  if (std::fabs(forward.x) < 1e-6f && std::fabs(forward.z) < 1e-6f) return 0.0f;
  return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace

void TurnTutorial::OnEnable() {
  TutorialLesson::OnEnable();
  measuring_ = false;
}

void TurnTutorial::OnFrame() {
  const SimpleAirPlaneController* jet = PlayerJet();
  if (!jet) return;
  const float heading = HeadingDegrees(jet->GetTransform().Forward());
  // The lesson may come up before the jet is placed, so the heading is taken at its first frame.
  if (!measuring_) {
    measuring_ = true;
    startHeading_ = heading;
    return;
  }
  const float turned = std::remainder(heading - startHeading_, 360.0f);
  if (std::fabs(turned) >= kTurnGoal) FinishLast();
}

}  // namespace game

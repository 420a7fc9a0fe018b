/*
 * Checks the player jet's speed each frame and waits while there is no jet.
 */
#include "missions/tutorials/speed_tutorial.h"

#include "flight/simple_air_plane_controller.h"

namespace game {

namespace {

constexpr float kSpeedUpGoal = 40;
constexpr float kSpeedDownGoal = 60;

}  // namespace

void SpeedTutorial::OnFrame() {
  const SimpleAirPlaneController* jet = PlayerJet();
  if (!jet) return;
  // Both goals are inclusive: exactly 60 ends slowing down, exactly 40 ends speeding up.
  const bool done = isSpeedDown ? jet->currentSpeed <= kSpeedDownGoal : jet->currentSpeed >= kSpeedUpGoal;
  if (done) Finish();
}

}  // namespace game

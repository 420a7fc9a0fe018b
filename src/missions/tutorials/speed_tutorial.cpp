#include "missions/tutorials/speed_tutorial.h"

#include "flight/simple_air_plane_controller.h"
#include "flight/touchdown.h"

namespace game {

namespace {

constexpr float kSpeedUpGoal = 40;

}  // namespace

void SpeedTutorial::OnFrame() {
  const SimpleAirPlaneController* jet = PlayerJet();
  if (!jet) return;
  // Slowing down ends inside the dial's landing band: slow enough to touch down.
  const bool done = isSpeedDown ? jet->currentSpeed <= Touchdown::SpeedLimit(jet->landingSpeed)
                                : jet->currentSpeed >= kSpeedUpGoal;
  if (done) Finish();
}

}  // namespace game

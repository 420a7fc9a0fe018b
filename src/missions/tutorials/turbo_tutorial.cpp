/*
 * Ends the lesson on the first frame with turbo input and no overheating.
 */
#include "missions/tutorials/turbo_tutorial.h"

#include "flight/simple_air_plane_controller.h"

namespace game {

void TurboTutorial::OnFrame() {
  const SimpleAirPlaneController* jet = PlayerJet();
  if (jet && jet->inputTurbo && !jet->turboOverheat) FinishLast();
}

}  // namespace game

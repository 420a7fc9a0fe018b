#pragma once

#include <vector>

#include "platform/core/world.h"

#include "flight/simple_air_plane_controller.h"
#include "hud/ui_manager.h"
#include "missions/game_manager.h"

// Puts the FlightTest scene's extra jets in the air: throttle up, two frames for every controller to
// start, then the player waits on the runway on its wheels (throttle scaled to 0) rather than rolling
// into the hill, and the others cruise at 100 on kinematic bodies.
inline void LaunchExtraJets(platform::World& world, const std::vector<game::SimpleAirPlaneController*>& jets,
                            float step) {
  game::UI_Manager::instance->acceleration->SetValue(110);
  world.RunFrame(step);
  world.RunFrame(step);
  if (game::GameManager::instance)
    if (game::SimpleAirPlaneController* player = game::GameManager::instance->playerJet.Get())
      player->ChangeSpeedMultiplier(0);
  for (game::SimpleAirPlaneController* jet : jets) {
    jet->currentSpeed = 100;
    jet->rb->isKinematic = true;
    jet->rb->useGravity = false;
  }
}

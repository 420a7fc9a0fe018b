#pragma once

namespace game {

// Registers the checkpoints, pickups, autopilots and tutorials with scene data.
void RegisterLevelObjectTypes();

}  // namespace game

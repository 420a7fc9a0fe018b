#pragma once

namespace game {

// Registers the reward overlay, the reward panels and the lucky wheel with the reflection registry
// (once).
void RegisterRewardsTypes();

}  // namespace game

#pragma once

namespace game {

// Registers the level-play component types with the reflection registry. Safe to call more than once.
void RegisterMissionsTypes();

}  // namespace game

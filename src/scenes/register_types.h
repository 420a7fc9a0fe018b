#pragma once

namespace game {

// Registers every component type of the game with the reflection registry, so scene data and the
// console can name them. Safe to call more than once.
void RegisterGameTypes();

}  // namespace game

#pragma once

namespace game {

// Registers the screen effects with the reflection registry. Safe to call more than once.
void RegisterEffectsTypes();

}  // namespace game

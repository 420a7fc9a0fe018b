#pragma once

namespace game {

// Registers the HUD's component types with the reflection registry. Safe to call more than once.
void RegisterHudTypes();

}  // namespace game

#pragma once

namespace game {

// Registers the flight component types with the reflection registry. Safe to call more than once.
void RegisterFlightTypes();

}  // namespace game

#pragma once

namespace game {

// Registers the level selection and the jet hangar with the reflection registry (once).
void RegisterLevelHangarTypes();

}  // namespace game

#pragma once

namespace game {

// Registers the menu's panels, buttons and slideshow with the reflection registry (once).
void RegisterMenuTypes();

}  // namespace game

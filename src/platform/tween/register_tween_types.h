#pragma once

namespace platform::tween {

// Registers the scene-configured tween component with the reflection registry.
void RegisterTweenTypes();

}  // namespace platform::tween

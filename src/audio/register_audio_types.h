#pragma once

namespace game {

// Registers the sound manager (and the engine's audio components it builds on) with the reflection
// registry, so scene data and the console can name them. Safe to call more than once.
void RegisterAudioTypes();

}  // namespace game

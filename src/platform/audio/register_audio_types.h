#pragma once

namespace platform::audio {

// Registers AudioSource and AudioListener with the reflection registry, so scene data and the
// console can name them. Safe to call more than once.
void RegisterAudioTypes();

}  // namespace platform::audio

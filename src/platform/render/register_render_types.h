#pragma once

namespace platform::render {

// Registers the render components (camera, lights, particles, trails, shadows, settings, terrain
// knobs) with the reflection registry. Safe to call more than once.
void RegisterRenderTypes();

}  // namespace platform::render

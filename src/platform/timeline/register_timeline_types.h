#pragma once

namespace platform::timeline {

// Registers the timeline player with the reflection registry.
void RegisterTimelineTypes();

}  // namespace platform::timeline

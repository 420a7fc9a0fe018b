#pragma once

#include <cstdint>

namespace platform::app {

// What the renderer drew in the frame being rendered. The renderer calls this once per frame from
// its render stage; a frame it does not report counts as 0 draw calls and 0 triangles.
void ReportRenderCounts(int drawCalls, std::int64_t triangles);

}  // namespace platform::app

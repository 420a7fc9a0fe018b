#include <cstdint>

// Until the frame statistics are linked in, the renderer's per-frame report goes nowhere. The real
// definition (a strong symbol) replaces this one wherever it is linked.
namespace platform::app {
__attribute__((weak)) void ReportRenderCounts(int /*drawCalls*/, std::int64_t /*triangles*/) {}
}  // namespace platform::app

/*
 * Holds whether a GL context is active, the number of that context, and running totals of draws
 * and triangles, which grow until ResetCounts() is called.
 */
#include "platform/render/gpu.h"

namespace platform::render::gpu {
namespace {
bool gActive = false;
std::uint32_t gGeneration = 0;
std::uint32_t gCounter = 0;
}  // namespace

bool Active() {
  return gActive;
}
std::uint32_t Generation() {
  return gGeneration;
}
void SetActive(bool active) {
  gActive = active;
  // gCounter is not reset, so a later context does not get an earlier one's number.
  gGeneration = active ? ++gCounter : 0;
}

}  // namespace platform::render::gpu

namespace platform::render::gpu {
namespace {
int gDraws = 0;
std::int64_t gTriangles = 0;
}  // namespace

void CountDraw(std::int64_t triangles) {
  ++gDraws;
  gTriangles += triangles;
}
int DrawCalls() {
  return gDraws;
}
std::int64_t Triangles() {
  return gTriangles;
}
void ResetCounts() {
  gDraws = 0;
  gTriangles = 0;
}

}  // namespace platform::render::gpu

#pragma once

#include <cstdint>

// Whether a GL context is current, and which one: GPU objects remember the context they were made in
// so that freeing them after that context is gone is a no-op rather than a call into a dead driver.
namespace platform::render::gpu {

// True while a renderer with a GL context is alive; headless runs never set it.
bool Active();
// Changes every time a context starts or ends; 0 means none.
std::uint32_t Generation();
// Called by the renderer when its context becomes current (true) and just before it is destroyed.
void SetActive(bool active);
// True when `generation` names the live context, so its objects may be deleted.
inline bool Owns(std::uint32_t generation) {
  return generation != 0 && Active() && generation == Generation();
}

}  // namespace platform::render::gpu

namespace platform::render::gpu {

// Draw calls and triangles of the frame being rendered, for the frame figures.
void CountDraw(std::int64_t triangles);
int DrawCalls();
std::int64_t Triangles();
void ResetCounts();

}  // namespace platform::render::gpu

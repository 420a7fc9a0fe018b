#include "platform/render/trail_renderer.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace platform::render {

void TrailRenderer::OnLateFrame() {
  Update(Time::GameTime());
}

void TrailRenderer::Update(double now) {
  while (count_ > 0 && now - PointAt(0).born > static_cast<double>(time))
    --count_;
  if (!emitting) return;
  const glm::vec3 p = GetTransform().Position();
  if (count_ > 0) {
    const Point& last = PointAt(count_ - 1);
    if (glm::length(p - last.position) < minVertexDistance) return;
  }
  points_[static_cast<std::size_t>(head_)] = {p, now};
  head_ = (head_ + 1) % kMaxPoints;
  if (count_ < kMaxPoints) ++count_;
}

}  // namespace platform::render

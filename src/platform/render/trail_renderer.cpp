/*
 * Records where a moving object has been in a ring of points, and thins them to the few a ribbon
 * needs. Each late frame first expires old points, then, while emitting, adds the current position
 * if it lies far enough from the last one. Thinning reads the ring without changing it.
 */
#include "platform/render/trail_renderer.h"

#include <algorithm>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace platform::render {

void TrailRenderer::OnLateFrame() {
  Update(Time::GameTime());
}

void TrailRenderer::Update(double now) {
  // Points lie in birth order and PointAt counts back from head_, so lowering count_ drops the
  // oldest.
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

namespace {

float DistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 ab = b - a;
  const float lengthSquared = glm::dot(ab, ab);
  const float t = lengthSquared > 0 ? std::clamp(glm::dot(p - a, ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
  return glm::length(a + t * ab - p);
}

}  // namespace

void TrailRenderer::PointsToDraw(const glm::vec3& head, std::vector<int>& out, const glm::vec3& eye,
                                 float pixelsPerMetre) const {
  out.clear();
  const int n = count_;
  if (n == 0) return;
  auto at = [&](int k) -> const glm::vec3& { return k < n ? PointAt(k).position : head; };
  const float tolerance = 0.1f * std::max(startWidth, endWidth);
  // At 1000 pixels per metre this is 0.0005, so a point 200 m from the eye may stray 0.1 m.
  const float strayPerMetre = pixelsPerMetre > 0 ? kMaxStrayPixels / pixelsPerMetre : 0.0f;
  out.push_back(0);
  int anchor = 0;
  for (int end = 2; end <= n; ++end) {
    // Can the piece from the anchor reach `end` with every point between on its line?
    bool straight = end - anchor <= kMaxPieceSpan;
    for (int k = anchor + 1; straight && k < end; ++k)
      straight = DistanceToSegment(at(k), at(anchor), at(end)) <=
                 std::max(tolerance, strayPerMetre * glm::length(at(k) - eye));
    // The piece up to end - 1 passed in the round before, or joins two neighbours, so it can close
    // there.
    if (!straight) {
      anchor = end - 1;
      out.push_back(anchor);
    }
  }
  out.push_back(n);
}

}  // namespace platform::render

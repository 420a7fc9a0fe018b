#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/render_registry.h"

namespace platform::render {

// A ribbon left behind a moving object (wing-tip vapour). Points are laid down as the object moves
// and live `time` seconds; the ribbon narrows from startWidth at the object to endWidth at its end.
class TrailRenderer : public Component {
 public:
  static constexpr int kMaxPoints = 128;

  struct Point {
    glm::vec3 position;  // world metres
    double born;         // game time, seconds
  };

  float time = 1.0f;        // seconds a point lives
  float startWidth = 0.5f;  // metres at the head (the game eases this)
  float endWidth = 0.0f;    // metres at the tail
  glm::vec4 startColor{1.0f, 1.0f, 1.0f, 0.8f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  bool emitting = true;            // lays down new points
  float minVertexDistance = 0.5f;  // metres between points

  ~TrailRenderer() override { RenderRegistry<TrailRenderer>::Remove(this); }

  void Clear() { count_ = 0; }
  int PointCount() const { return count_; }
  // Oldest first.
  const Point& PointAt(int i) const {
    return points_[static_cast<std::size_t>((head_ + kMaxPoints - count_ + i) % kMaxPoints)];
  }

  // Drops expired points and lays down the current position (the late-frame hook calls it).
  void Update(double now);

  // The points the ribbon is drawn through, oldest first, ending with PointCount() for `head` (where
  // the object is now). A run of points that strays less than a tenth of the ribbon's width from a
  // straight line is drawn as one piece of at most kMaxPieceSpan points: flown straight on, a
  // point a frame adds triangles but no shape. Seen from `eye`, where 1 m at 1 m spans
  // `pixelsPerMetre` pixels, a point may also stray up to kMaxStrayPixels on screen.
  void PointsToDraw(const glm::vec3& head, std::vector<int>& out, const glm::vec3& eye = glm::vec3(0.0f),
                    float pixelsPerMetre = 0.0f) const;
  static constexpr int kMaxPieceSpan = 16;
  static constexpr float kMaxStrayPixels = 0.5f;

 protected:
  void OnEnable() override {
    Clear();
    RenderRegistry<TrailRenderer>::Add(this);
  }
  void OnDisable() override { RenderRegistry<TrailRenderer>::Remove(this); }
  void OnLateFrame() override;

 private:
  std::array<Point, kMaxPoints> points_{};
  int head_ = 0;  // next slot to write
  int count_ = 0;
};

}  // namespace platform::render

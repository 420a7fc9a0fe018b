#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace platform::camera {

// A route through waypoints given in the path object's local space. Smooth paths pass through every
// waypoint on a Catmull-Rom curve; others run straight from one to the next. A looped path joins its
// last waypoint back to the first. Distances along it are in metres of world space.
class Path : public Component {
 public:
  std::vector<glm::vec3> waypoints;  // local to this object, metres
  bool looped = false;
  bool smooth = true;

  float Length() const;
  // The distance brought onto the path: wrapped round a looped path, clamped to the ends of an open one.
  float Standardize(float distance) const;
  // World position at a distance from the first waypoint.
  glm::vec3 PositionAt(float distance) const;
  // World direction of travel (unit) at a distance; +Z of the path object when the path has no length.
  glm::vec3 TangentAt(float distance) const;

 private:
  struct Sample {
    float distance;  // from the start, metres
    float u;         // curve parameter: segment index plus the fraction within it
  };
  void Refresh() const;
  int SegmentCount() const;
  glm::vec3 LocalPoint(float u) const;
  float ParameterAt(float distance) const;

  // Arc-length table, rebuilt when the waypoints, the flags or the object's pose change.
  mutable std::vector<Sample> samples_;
  mutable std::vector<glm::vec3> cachedPoints_;
  mutable bool cachedLooped_ = false;
  mutable bool cachedSmooth_ = true;
  mutable glm::mat4 cachedMatrix_{0.0f};
};

}  // namespace platform::camera

/*
 * Answers queries by distance along a curve whose own parameter u does not advance evenly in
 * metres. Refresh samples the curve in world space into a table of running length against u;
 * ParameterAt searches that table, and LocalPoint turns the u it finds into a point. Queries by
 * distance refresh the table first, so they see edits to the waypoints without being told. Even
 * the const methods may therefore write to the cache.
 */
#include "platform/camera/path.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"

namespace platform::camera {
namespace {

constexpr int kSamplesPerSegment = 24;

// Passes through p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the bend.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

}  // namespace

int Path::SegmentCount() const {
  const int n = static_cast<int>(waypoints.size());
  if (n < 2) return 0;
  return looped ? n : n - 1;
}

glm::vec3 Path::LocalPoint(float u) const {
  const int n = static_cast<int>(waypoints.size());
  if (n == 0) return glm::vec3(0.0f);
  if (n == 1) return waypoints[0];
  const int segments = SegmentCount();
  // The end of the path belongs to the last segment: with three segments, u = 3 gives seg 2 and t
  // = 1.
  const int seg = std::clamp(static_cast<int>(std::floor(u)), 0, segments - 1);
  const float t = std::clamp(u - static_cast<float>(seg), 0.0f, 1.0f);
  // Neighbours beyond the ends wrap on a looped path (of four waypoints, -1 gives 3) and repeat
  // the end waypoint on an open one.
  auto at = [&](int i) {
    if (looped) return waypoints[static_cast<std::size_t>(((i % n) + n) % n)];
    return waypoints[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
  };
  if (!smooth) return glm::mix(at(seg), at(seg + 1), t);
  return CatmullRom(at(seg - 1), at(seg), at(seg + 1), at(seg + 2), t);
}

void Path::Refresh() const {
  const glm::mat4 m = GetTransform().LocalToWorld();
  if (!samples_.empty() && cachedPoints_ == waypoints && cachedLooped_ == looped && cachedSmooth_ == smooth &&
      cachedMatrix_ == m)
    return;
  cachedPoints_ = waypoints;
  cachedLooped_ = looped;
  cachedSmooth_ = smooth;
  cachedMatrix_ = m;
  samples_.clear();
  const int segments = SegmentCount();
  // Added even when there are no segments, so Length can always read back() and then gets 0.
  samples_.push_back({0.0f, 0.0f});
  glm::vec3 prev = glm::vec3(m * glm::vec4(LocalPoint(0.0f), 1.0f));
  float total = 0.0f;
  for (int s = 0; s < segments; ++s) {
    for (int k = 1; k <= kSamplesPerSegment; ++k) {
      const float u = static_cast<float>(s) + static_cast<float>(k) / kSamplesPerSegment;
      const glm::vec3 p = glm::vec3(m * glm::vec4(LocalPoint(u), 1.0f));
      total += glm::length(p - prev);
      samples_.push_back({total, u});
      prev = p;
    }
  }
}

float Path::Length() const {
  Refresh();
  return samples_.back().distance;
}

float Path::Standardize(float distance) const {
  const float length = Length();
  if (length <= 0.0f) return 0.0f;
  if (looped) {
    // fmod keeps the sign: on a 10 m loop, -3 stays -3 and the next line makes it 7.
    distance = std::fmod(distance, length);
    return distance < 0.0f ? distance + length : distance;
  }
  return std::clamp(distance, 0.0f, length);
}

float Path::ParameterAt(float distance) const {
  Refresh();
  distance = Standardize(distance);
  auto it = std::lower_bound(samples_.begin(), samples_.end(), distance,
                             [](const Sample& s, float d) { return s.distance < d; });
  if (it == samples_.begin()) return 0.0f;
  if (it == samples_.end()) return samples_.back().u;
  // A distance of 2.5 between samples at 2 and 3 gives f = 0.5, halfway between their u values.
  const Sample& hi = *it;
  const Sample& lo = *(it - 1);
  const float span = hi.distance - lo.distance;
  const float f = span > 0.0f ? (distance - lo.distance) / span : 0.0f;
  return lo.u + (hi.u - lo.u) * f;
}

glm::vec3 Path::PositionAt(float distance) const {
  return GetTransform().TransformPoint(LocalPoint(ParameterAt(distance)));
}

glm::vec3 Path::TangentAt(float distance) const {
  const float u = ParameterAt(distance);
  const float segments = static_cast<float>(SegmentCount());
  const float h = 1e-3f;
  // A central difference that becomes one-sided at the ends, since u stays within 0 and the
  // segment count.
  const float a = std::max(0.0f, u - h);
  const float b = std::min(segments, u + h);
  const glm::vec3 d =
      GetTransform().TransformPoint(LocalPoint(b)) - GetTransform().TransformPoint(LocalPoint(a));
  if (glm::dot(d, d) < 1e-12f) return GetTransform().Forward();
  return glm::normalize(d);
}

}  // namespace platform::camera

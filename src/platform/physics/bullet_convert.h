#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Conversions between our maths types and Bullet's (engine-internal: only physics sources include it).
namespace platform::physics::detail {

inline btVector3 ToBt(const glm::vec3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 ToGlm(const btVector3& v) {
  return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion ToBt(const glm::quat& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat ToGlm(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// Bit-for-bit equality, so a NaN compares equal to itself and a broken value is reported only once.
inline bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
inline bool SameBits(const glm::vec3& a, const glm::vec3& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}

inline bool Finite(float f) {
  return std::isfinite(f);
}
inline bool Finite(const glm::vec3& v) {
  return Finite(v.x) && Finite(v.y) && Finite(v.z);
}
inline bool Finite(const glm::quat& q) {
  return Finite(q.x) && Finite(q.y) && Finite(q.z) && Finite(q.w);
}

// Position, rotation and (lossy) scale of an object, in world space or relative to a body.
struct Pose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};

  bool SamePlacement(const Pose& o) const { return position == o.position && rotation == o.rotation; }
  bool Finite() const {
    return detail::Finite(position) && detail::Finite(rotation) && detail::Finite(scale);
  }
};

// The Bullet transform of a pose, moved by `offset` in the pose's rotated frame.
inline btTransform ToBt(const Pose& pose, const glm::vec3& offset = glm::vec3(0.0f)) {
  const glm::vec3 origin = pose.position + pose.rotation * offset;
  return btTransform(ToBt(pose.rotation), ToBt(origin));
}

}  // namespace platform::physics::detail

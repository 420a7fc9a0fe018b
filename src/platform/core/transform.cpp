/*
 * Converts between Euler angles and quaternions, and between local and world values. Only the
 * local fields are stored: world getters work through the parent chain on each call, and world
 * setters use the parent's current pose to turn their input into local values. A change to an
 * ancestor therefore shows in the next read without any refresh.
 */
#include "platform/core/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"

namespace platform {

glm::quat QuatFromEuler(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Quaternion products act from right to left, so qz turns first.
  return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& qIn) {
  const glm::quat q = glm::normalize(qIn);
  // Inverse of Y * X * Z.
  const float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  float x, y, z;
  // With X at about plus or minus 90 degrees, Y and Z turn about the same axis and cannot be told
  // apart. Z is set to 0 and Y takes the whole turn.
  if (std::abs(sinX) >= 0.99999f) {
    x = std::copysign(glm::half_pi<float>(), sinX);
    y = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    z = 0.0f;
  } else {
    x = std::asin(sinX);
    y = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    z = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  auto wrap = [](float rad) {
    float deg = glm::degrees(rad);
    deg = std::fmod(deg, 360.0f);
    // Moves negative angles into range: -30 becomes 330.
    if (deg < 0) deg += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
    if (deg >= 360.0f) deg -= 360.0f;
    return deg;
  };
  return {wrap(x), wrap(y), wrap(z)};
}

Transform* Transform::Parent() const {
  SceneObject* p = owner_.Parent();
  return p ? &p->GetTransform() : nullptr;
}

glm::mat4 Transform::LocalMatrix() const {
  // Builds translate * rotate * scale, so a point is scaled first, then rotated, then moved.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
  m *= glm::mat4_cast(localRotation);
  return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorld() const {
  const Transform* p = Parent();
  return p ? p->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const {
  const Transform* p = Parent();
  // The w of 1 lets the parent's translation apply. This object's own rotation and scale do not
  // affect where it sits.
  return p ? glm::vec3(p->LocalToWorld() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* p = Parent();
  localPosition = p ? glm::vec3(p->WorldToLocal() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::Rotation() const {
  const Transform* p = Parent();
  return p ? p->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* p = Parent();
  // Removes the parent's rotation: with both turning about Y, a world yaw of 120 under a parent
  // yaw of 90 leaves 30. Normalising keeps rounding errors from building up.
  localRotation = glm::normalize(p ? glm::inverse(p->Rotation()) * world : world);
}

glm::vec3 Transform::EulerAngles() const {
  return EulerFromQuat(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
  SetRotation(QuatFromEuler(degrees));
}
glm::vec3 Transform::LocalEulerAngles() const {
  return EulerFromQuat(localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
  localRotation = QuatFromEuler(degrees);
}

glm::vec3 Transform::LossyScale() const {
  const Transform* p = Parent();
  // Multiplies per axis and ignores rotation, so skew from a rotated child under an unevenly
  // scaled parent is not represented.
  return p ? p->LossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
  // A local delta is rotated into world space but not scaled, so its length stays in world units.
  SetPosition(Position() + (worldSpace ? delta : Rotation() * delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
  const glm::quat r = QuatFromEuler(eulerDegrees);
  // Multiplying on the left turns about the world axes, on the right about the object's own axes.
  if (worldSpace)
    SetRotation(r * Rotation());
  else
    localRotation = glm::normalize(localRotation * r);
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  const glm::vec3 dir = worldTarget - Position();
  // A target within about 1e-6 units gives no usable direction, so the rotation is kept.
  if (glm::dot(dir, dir) < 1e-12f) return;
  const glm::vec3 forward = glm::normalize(dir);
  // Looking straight along `up` has no defined roll: borrow another up rather than produce NaN.
  glm::vec3 up = worldUp;
  // Looking straight down with Y as up gives a zero cross product; forward.z is 0 there, so Z
  // becomes the up vector. X is used when forward lies close to Z.
  if (glm::length(glm::cross(forward, up)) < 1e-5f)
    up = std::abs(forward.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  // The left-handed variant maps +Z (our forward) onto the direction.
  SetRotation(glm::quatLookAtLH(forward, up));
}

}  // namespace platform

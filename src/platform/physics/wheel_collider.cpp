#include "platform/physics/wheel_collider.h"

namespace platform::physics {

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

ShapeDescription WheelCollider::Describe() const {
  ShapeDescription s;
  s.kind = ShapeKind::Wheel;  // read afresh every step: nothing to rebuild
  return s;
}

void WheelCollider::OnDisable() {
  Collider::OnDisable();
  grounded_ = false;
  compression_ = 0.0f;
}

}  // namespace platform::physics

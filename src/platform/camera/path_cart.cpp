/*
 * Advances a distance along the path each frame, then sets the transform to that point, facing
 * along the tangent or against it when speed is negative.
 */
#include "platform/camera/path_cart.h"

#include "platform/camera/virtual_camera.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace platform::camera {

void PathCart::Place() {
  const Path* p = path.Get();
  if (!p) return;
  // Stored back so it stays within the path: 10.5 on a 10 m loop becomes 0.5.
  position = p->Standardize(position);
  Transform& t = GetTransform();
  t.SetPosition(p->PositionAt(position));
  const glm::vec3 dir = p->TangentAt(position) * (speed < 0.0f ? -1.0f : 1.0f);
  t.SetRotation(LookRotation(dir, t.Rotation()));
}

void PathCart::OnStart() {
  Place();
}

void PathCart::OnFrame() {
  if (!path) return;
  position += speed * Time::DeltaTime();
  Place();
}

}  // namespace platform::camera

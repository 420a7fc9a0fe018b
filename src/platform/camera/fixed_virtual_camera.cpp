/*
 * Reports the object's own pose and field of view, but swaps the rotation for one facing the
 * look-at target when that reference resolves.
 */
#include "platform/camera/fixed_virtual_camera.h"

namespace platform::camera {

CameraState FixedVirtualCamera::Compute(float, bool) {
  const Transform& t = GetTransform();
  CameraState s;
  s.position = t.Position();
  s.rotation = t.Rotation();
  s.fieldOfView = fieldOfView;
  if (SceneObject* target = lookAt.Get())
    s.rotation = LookRotation(target->GetTransform().Position() - s.position, s.rotation);
  return s;
}

}  // namespace platform::camera

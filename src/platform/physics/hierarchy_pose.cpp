/*
 * Folds each local transform around the pose gathered so far, from the leaf to the root, and on
 * the way notes the pose relative to the body.
 */
#include "platform/physics/hierarchy_pose.h"

#include <cstdint>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace platform::physics::detail {

HierarchyPose WalkPose(const SceneObject& leaf, const SceneObject* body) {
  HierarchyPose out;
  Pose acc;
  Pose atBody;
  bool reached = false;
  glm::vec3 bodyScale(1.0f);  // the body's world scale, which also scales its children's offsets
  std::size_t chain = 0;
  for (const SceneObject* o = &leaf; o; o = o->Parent()) {
    const Transform& t = o->GetTransform();
    if (o == body) {
      reached = true;
      // Saved before the body's own transform is folded in, so it is still in the body's local
      // frame.
      atBody = acc;
    }
    if (reached) bodyScale *= t.localScale;
    acc.position = t.localPosition + t.localRotation * (t.localScale * acc.position);
    acc.rotation = t.localRotation * acc.rotation;
    acc.scale = t.localScale * acc.scale;
    chain = (chain * 1000003u) ^ reinterpret_cast<std::uintptr_t>(o);
  }
  // With a body scale of 2, a child at local x = 3 lands at x = 6. Without a body, relative stays
  // the identity.
  if (reached) out.relative = Pose{bodyScale * atBody.position, atBody.rotation, bodyScale * atBody.scale};
  out.world = acc;
  out.chain = chain;
  return out;
}

std::string Where(const SceneObject& object) {
  const Scene* scene = object.GetScene();
  return (scene ? scene->Name() + ": " : std::string()) + object.Path();
}

}  // namespace platform::physics::detail

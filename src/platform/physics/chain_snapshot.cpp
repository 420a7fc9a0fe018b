/*
 * Copies the local transforms from a leaf up to its root, then walks the parents again to compare
 * them, stopping at the first difference.
 */
#include "platform/physics/chain_snapshot.h"

#include <cstring>

#include "platform/core/scene_object.h"

namespace platform::physics::detail {

ChainSnapshot::Link ChainSnapshot::Read(const SceneObject& object) {
  const Transform& t = object.GetTransform();
  return Link{&object, t.localPosition, t.localRotation, t.localScale};
}

bool ChainSnapshot::Same(const Link& a, const Link& b, bool placed) {
  return a.object == b.object && std::memcmp(&a.scale, &b.scale, sizeof(a.scale)) == 0 &&
         (!placed || (std::memcmp(&a.position, &b.position, sizeof(a.position)) == 0 &&
                      std::memcmp(&a.rotation, &b.rotation, sizeof(a.rotation)) == 0));
}

void ChainSnapshot::Take(const SceneObject& leaf) {
  // Stays zero unless the walk reaches the root, so a chain of nine objects leaves nothing
  // recorded.
  count_ = 0;
  int n = 0;
  for (const SceneObject* o = &leaf; o; o = o->Parent()) {
    if (n == kMaxDepth) return;
    links_[static_cast<std::size_t>(n++)] = Read(*o);
  }
  count_ = n;
}

bool ChainSnapshot::Matches(const SceneObject& leaf, const SceneObject* body) const {
  if (count_ == 0) return false;
  int n = 0;
  bool placed = true;
  for (const SceneObject* o = &leaf; o; o = o->Parent()) {
    // Cleared before the comparison, so the body's own position and rotation are already ignored.
    if (o == body) placed = false;
    if (n == count_ || !Same(links_[static_cast<std::size_t>(n)], Read(*o), placed)) return false;
    ++n;
  }
  // Fewer objects than recorded means the chain was cut shorter.
  return n == count_;
}

}  // namespace platform::physics::detail

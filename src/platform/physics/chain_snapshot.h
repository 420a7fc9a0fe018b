#pragma once

#include <array>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {
class SceneObject;
}

namespace platform::physics::detail {

// The local transforms of an object and all its ancestors as last seen, to tell cheaply whether
// anything on the chain moved, turned, scaled or was re-parented since. Comparing copies is much
// cheaper than composing the world pose again, which matters for the many colliders that never move.
class ChainSnapshot {
 public:
  // Records the chain; a chain deeper than the snapshot holds is not recorded and never matches.
  void Take(const SceneObject& leaf);
  void Clear() { count_ = 0; }
  // True when the same objects hold bit-identical local values (a NaN compares equal to itself).
  // From `body` up (when given) only the objects and their scales count: a collider riding a body
  // keeps its place on the body however the body moves.
  bool Matches(const SceneObject& leaf, const SceneObject* body = nullptr) const;

 private:
  static constexpr int kMaxDepth = 8;
  struct Link {
    const SceneObject* object;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };
  static Link Read(const SceneObject& object);
  static bool Same(const Link& a, const Link& b, bool placed);

  std::array<Link, kMaxDepth> links_{};
  int count_ = 0;  // 0: nothing recorded
};

}  // namespace platform::physics::detail

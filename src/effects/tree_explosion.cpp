/*
 * Turns a key press or a bound call into one blast: the effect appears at the object, then a
 * single walk over the active terrain's trees replaces those in range and drops them from the
 * list. Without a terrain only the effect is spawned.
 */
#include "effects/tree_explosion.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene_object.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/terrain.h"

namespace game {

namespace {

// Our stand-in for the engine's "Fire1" button on desktop.
constexpr int kFire1Key = platform::input::key::kLeftCtrl;

platform::SceneObject* Spawn(const std::string& templateName, const glm::vec3& position) {
  if (templateName.empty()) return nullptr;
  platform::SceneObject* o = platform::Instantiate(templateName);
  if (!o) return nullptr;
  o->GetTransform().SetPosition(position);
  // The glm constructor takes w first, so this is the identity: the instance stands unrotated
  // whatever its template had.
  o->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  return o;
}

}  // namespace

void TreeExplosion::OnFrame() {
  const bool held = platform::input::Input::GetKey(kFire1Key);
  // True only in the frame the key goes down, so holding it gives one blast.
  const bool pressed = held && !fireHeld_;
  fireHeld_ = held;
  if (pressed) Explode();
}

void TreeExplosion::Explode() {
  const glm::vec3 center = Owner().GetTransform().Position();
  Spawn(Explosion, center);
  platform::render::Terrain* terrain = platform::render::Terrain::Active();
  if (!terrain) return;
  const glm::vec3 origin = terrain->Owner().GetTransform().Position();
  auto& trees = terrain->treeInstances;
  // Compact in place so the kept trees keep their order.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < trees.size(); ++i) {
    // Tree positions are fractions of the terrain size: x = 0.5 on a terrain 1000 wide lies 500
    // from its origin.
    const glm::vec3 position = origin + trees[i].position * terrain->size;
    if (glm::distance(position, center) < BlastRange) {
      if (platform::SceneObject* dead = Spawn(DeadReplace, position)) {
        auto* body = dead->GetComponent<platform::physics::Rigidbody>();
        if (!body) body = dead->GetComponentInChildren<platform::physics::Rigidbody>();
        if (body) {
          body->maxAngularVelocity = 1.0f;
          // The third argument reaches well past the felling range: a BlastRange of 30 gives 30 *
          // 5 + 20 = 170.
          body->AddExplosionForce(BlastForce, center, BlastRange * 5.0f + 20.0f, -20.0f);
        }
      }
      // A tree in range leaves the list even if no replacement could be spawned.
      continue;
    }
    if (kept != i) trees[kept] = trees[i];
    ++kept;
  }
  trees.resize(kept);
}

}  // namespace game

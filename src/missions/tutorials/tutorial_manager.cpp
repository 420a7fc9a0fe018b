/*
 * Claims the shared `instance` reference on creation, releases it on destruction, and activates a
 * lesson object if its reference still resolves.
 */
#include "missions/tutorials/tutorial_manager.h"

#include "platform/core/single_instance.h"
#include "platform/core/world.h"

namespace game {

void TutorialManager::OnCreate() {
  if (!platform::ClaimInstance(instance, this)) return;
}

void TutorialManager::OnDestroyed() {
  platform::ReleaseInstance(instance, this);
}

void TutorialManager::Show(const platform::Ref<platform::SceneObject>& lesson) {
  if (platform::SceneObject* o = lesson.Get()) o->SetActive(true);
}

}  // namespace game

#include "missions/tutorials/tutorial_manager.h"

#include "platform/core/world.h"

namespace game {

void TutorialManager::OnCreate() {
  if (instance && instance.Get() != this) {
    platform::Destroy(Owner());
    return;
  }
  instance = this;
}

void TutorialManager::OnDestroyed() {
  if (instance.Get() == this) instance.Reset();
}

void TutorialManager::Show(const platform::Ref<platform::SceneObject>& lesson) {
  if (platform::SceneObject* o = lesson.Get()) o->SetActive(true);
}

}  // namespace game

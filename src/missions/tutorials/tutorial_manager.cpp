/*
 * Keeps one static instance, claimed on creation and released on destruction, through which
 * lessons are switched on and the mouse steering question is answered.
 */
#include "missions/tutorials/tutorial_manager.h"

#include "platform/core/single_instance.h"
#include "platform/core/world.h"

#include "missions/tutorials/tutorial_lesson.h"

namespace game {

void TutorialManager::OnCreate() {
  if (!platform::ClaimInstance(instance, this)) return;
}

void TutorialManager::OnDestroyed() {
  platform::ReleaseInstance(instance, this);
}

bool TutorialManager::ShownLessonsKeepMouseSteering() const {
  bool any = false;
  for (const auto& ref : tutorials) {
    const platform::SceneObject* o = ref.Get();
    if (!o || !o->ActiveInHierarchy()) continue;
    const auto* lesson = o->GetComponent<TutorialLesson>();
    // One shown object that has no lesson, or whose lesson needs the pointer, decides the answer.
    if (!lesson || !lesson->keepsMouseSteering) return false;
    any = true;
  }
  // Still false when no lesson is up.
  return any;
}

void TutorialManager::Show(const platform::Ref<platform::SceneObject>& lesson) {
  if (platform::SceneObject* o = lesson.Get()) o->SetActive(true);
}

}  // namespace game

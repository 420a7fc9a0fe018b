/*
 * Hooks the object's button so that each click plays a two-part scale animation, and unhooks it on
 * destruction. Without a button, only a direct call to Anim plays it.
 */
#include "menu/button_animation.h"

#include "platform/core/scene_object.h"
#include "platform/tween/tween.h"

namespace game {

void ButtonAnimation::OnCreate() {
  btn = Owner().GetComponent<platform::ui::Button>();
  if (!btn) return;
  // The listener holds a reference it can test, so a click arriving after this component is gone
  // does nothing.
  platform::Ref<ButtonAnimation> self(this);
  token_ = btn->onClick.AddListener([self] {
    if (ButtonAnimation* a = self.Get()) a->Anim();
  });
}

void ButtonAnimation::OnDestroyed() {
  if (platform::ui::Button* b = btn.Get()) b->onClick.RemoveListener(token_);
}

void ButtonAnimation::Anim() {
  platform::tween::Scale(GetTransform(), upScale, 0.1f);
  // The delay equals the first tween's duration, so the two run in turn; change them together.
  platform::tween::Scale(GetTransform(), glm::vec3(1.0f), 0.1f).SetDelay(0.1f);
}

}  // namespace game

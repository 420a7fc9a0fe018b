/*
 * Plays a panel's entrance as nested sequences: OnStart launches AnimatePanel, which awaits
 * FadeIn, then Grow, then a pause before the next element. Progress is the sum of frame deltas,
 * and references are tested again after a wait because an object may be destroyed meanwhile.
 */
#include "menu/panel_animation.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/core/time.h"

namespace game {

using platform::SceneObject;
using platform::ui::CanvasGroup;

void PanelAnimation::OnStart() {
  canvasGroup = Owner().GetComponent<CanvasGroup>();
  StartSequence(AnimatePanel());
}

platform::Sequence PanelAnimation::AnimatePanel() {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const platform::Ref<SceneObject> element = elements[i];
    SceneObject* e = element.Get();
    // Skipped entries cost no pause. The owner is left out because FadeIn would drop the running
    // panel's own alpha to 0.
    if (!e || e == &Owner()) continue;
    co_await FadeIn(element);
    co_await Grow(element);
    co_await platform::Wait(fadeDelay);
  }
}

platform::Sequence PanelAnimation::FadeIn(platform::Ref<SceneObject> element) {
  SceneObject* e = element.Get();
  if (!e) co_return;
  CanvasGroup* group = e->GetComponent<CanvasGroup>();
  if (!group) group = e->AddComponent<CanvasGroup>();
  platform::Ref<CanvasGroup> g(group);
  float elapsed = 0.0f;
  e->SetActive(true);
  // At the default 0.5 s, 0.25 s elapsed gives alpha 0.5. A zero duration bypasses the loop and
  // its division.
  while (g && elapsed < fadeInDuration) {
    g->alpha = std::clamp(elapsed / fadeInDuration, 0.0f, 1.0f);
    elapsed += platform::Time::DeltaTime();
    co_await platform::NextFrame();
  }
  if (g) g->alpha = 1.0f;
}

platform::Sequence PanelAnimation::Grow(platform::Ref<SceneObject> element) {
  if (!element) co_return;
  // Growth starts from the current scale: 0.5 towards 1.0 stands at 0.75 halfway.
  const glm::vec3 start = element->GetTransform().localScale;
  const glm::vec3 end(punchScale);
  float elapsed = 0.0f;
  while (element && elapsed < punchDuration) {
    element->GetTransform().localScale =
        glm::mix(start, end, std::clamp(elapsed / punchDuration, 0.0f, 1.0f));
    elapsed += platform::Time::DeltaTime();
    co_await platform::NextFrame();
  }
  if (element) element->GetTransform().localScale = end;
}

}  // namespace game

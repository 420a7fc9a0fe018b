#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"
#include "platform/data/configured_event.h"
#include "platform/tween/tween_animation.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_layout.h"

namespace game {

// A menu screen that stays in the scene and is shown and hidden by animation: it slides, scales and
// fades its canvas group, and plays staggered entrance effects on its contents when it opens.
class BasePanel : public platform::Component {
 public:
  std::vector<platform::Ref<platform::SceneObject>> scaleObjects;
  platform::ConfiguredEvent OnStartPanel;
  platform::ConfiguredEvent OnEndPanel;
  float cardTime = 0.05f;
  std::vector<platform::Ref<platform::ui::CanvasGroup>> transitionCards;
  std::vector<platform::Ref<platform::tween::TweenAnimation>> tweens;
  bool doFade = true;
  float fadeTime = 0.5f;
  glm::vec2 targetPos{0.0f};
  glm::vec2 startPosition{0.0f};
  float targetScale = 1.0f;
  float startScale = 1.0f;
  bool active = false;
  platform::Ref<platform::ui::RectLayout> rectTransform;
  platform::Ref<platform::ui::CanvasGroup> canvasGroup;

  virtual void Open();
  virtual void Close();
  virtual void Tick() {}

  void ChangeSession(int session);
  void ScaleIn();
  void ScaleOut();
  void ShowBanner() {}
  void HideBanner() {}
  void ShowRectangle() {}
  void HideRectangle() {}

 protected:
  // First-frame step: finds the panel's own layout rectangle and canvas group.
  void OnStart() override;

 private:
  // Open and Close may come before the first frame (a panel pushed the frame it was made).
  void FindParts();
  platform::Sequence ButtonScale();
  platform::Sequence ShowCards();
  platform::Sequence ShowText();
};

}  // namespace game

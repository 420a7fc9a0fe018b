#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"
#include "platform/ui/canvas_group.h"

namespace game {

// A one-time entrance: each element in turn fades in, grows to punchScale, then the next follows.
class PanelAnimation : public platform::Component {
 public:
  float fadeInDuration = 0.5f;
  float fadeDelay = 0.2f;
  float punchDuration = 0.3f;
  float punchScale = 1.0f;
  platform::Ref<platform::ui::CanvasGroup> canvasGroup;
  std::vector<platform::Ref<platform::SceneObject>> elements;

 protected:
  void OnStart() override;

 private:
  platform::Sequence AnimatePanel();
  platform::Sequence FadeIn(platform::Ref<platform::SceneObject> element);
  platform::Sequence Grow(platform::Ref<platform::SceneObject> element);
};

}  // namespace game

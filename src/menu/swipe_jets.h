#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

// The hangar list's snapping and centre zoom: once the finger lets go, the list eases to the entry
// nearest to where it was left and that entry grows while the others shrink.
class SwipeJets : public platform::Component {
 public:
  platform::Ref<platform::SceneObject> scrollBar;  // carries the list's Scrollbar
  float scroll_pos = 0.0f;                         // the scrollbar's value while last touched
  std::vector<float> pos;                          // snap points, 0..1, one per child

  static constexpr float kEase = 0.1f;        // share of the remaining way covered each frame
  static constexpr float kSmallScale = 0.8f;  // scale of the entries away from the centre

 protected:
  void OnFrame() override;
};

}  // namespace game

#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/sequence.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image_view.h"
#include "platform/ui/text.h"

#include "state/item.h"

namespace game {

class RewardPanel;

// The pop-up that announces one unlocked item before the reward list; it dims the reward panel while
// it is up. The component of the template "UI/RewardUnlockPanel".
class UnlockRewardPanel : public platform::Component {
 public:
  platform::Ref<platform::ui::ImageView> rewardIcon;
  platform::Ref<platform::ui::Text> rewardName;
  platform::Ref<platform::ui::Button> button;
  platform::Ref<RewardPanel> rewardPanel;

  void SetupUnlockRewardPanel(const Item& item);
  void ShowClose();
  void EndPanel();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Sequence CloseLater();

  platform::Ref<platform::ui::CanvasGroup> dimmed_;
  // Pop-ups up now: the panel comes back only when the last of them goes, not between two of them.
  static inline std::vector<platform::Ref<UnlockRewardPanel>> open_;
};

}  // namespace game

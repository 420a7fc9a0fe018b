#pragma once

#include <deque>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"
#include "platform/ui/image_view.h"

#include "state/item.h"
#include "state/runtime_resources.h"

namespace game {

// Lists a granted reward's items one after another, after announcing each unlocked item in its own
// pop-up, then shows the continue control. The component of the template "UI/RewardPanel".
class RewardPanel : public platform::Component {
 public:
  static constexpr const char* kUnlockPanelTemplate = "UI/RewardUnlockPanel";

  platform::Ref<platform::SceneObject> continueBtnb;
  std::vector<platform::Ref<platform::SceneObject>> rewards;  // slots: amount label, then name label
  std::vector<platform::Ref<platform::ui::ImageView>> rewardImgs;
  std::deque<Item> unlockableItemList;
  bool unlockReward = false;

  // Starts the presentation on a panel that was just created.
  void SetupReward(const Rewards& reward);
  // Shows the next unlock pop-up, or ends the unlock phase when none is left.
  void ShowUnlockItem();
  void EndPanel();

  // Items of the reward being shown (a copy).
  const Rewards& Shown() const { return reward_; }

 private:
  platform::Sequence Present();
  void ListItem(std::size_t index, const Item& item);

  Rewards reward_;
};

}  // namespace game

/*
 * Maps strings to the members of the reward components in the reflection registry, so that fields
 * and operations can be reached by name. Each type is registered in one chained expression, and
 * member pointers supply the types. The names are plain text: the compiler catches a member that
 * no longer exists, but not a string that has drifted from its member or from the data that uses
 * it.
 */
#include "rewards/register_rewards_types.h"

#include "platform/data/configured_event.h"
#include "platform/data/field_codec.h"
#include "platform/tween/ease.h"

#include "rewards/item_codec.h"
#include "rewards/persistence_canvas.h"
#include "rewards/reward_panel.h"
#include "rewards/spin_wheel.h"
#include "rewards/unlock_reward_panel.h"

namespace game {

using platform::RegisterType;

void RegisterRewardsTypes() {
  static bool done = false;
  // The flag is set before the work starts, so a repeated call returns without registering
  // anything twice.
  if (done) return;
  done = true;
  // Only the lookup by id is registered. ShowReward takes a pointer to a reward, which has no form
  // as text.
  RegisterType<PersistenceCanvas>("PersistenceCanvas")
      .Op("ShowRewardByID", &PersistenceCanvas::ShowRewardByID);
  // unlockReward is live state rather than setup: RewardPanel's sequence waits while it is true,
  // so writing false through this field lets the sequence go on.
  RegisterType<RewardPanel>("RewardPanel")
      .Field("continueBtnb", &RewardPanel::continueBtnb)
      .Field("rewards", &RewardPanel::rewards)
      .Field("rewardImgs", &RewardPanel::rewardImgs)
      .Field("unlockReward", &RewardPanel::unlockReward)
      .Property("unlockableItemList",
                [](RewardPanel& p) {
                  // Builds a new array on each read, in queue order, so entry 0 is the next item
                  // to pop up. Changing the returned array doesn't touch the panel's queue.
                  platform::Json a = platform::Json::array();
                  for (const Item& i : p.unlockableItemList)
                    a.push_back(i.ToJson());
                  return a;
                })
      .Op("ShowUnlockItem", &RewardPanel::ShowUnlockItem)
      .Op("EndPanel", &RewardPanel::EndPanel);
  // SetupUnlockRewardPanel is given an item, and item_codec.h holds the JSON conversion for that
  // type. A template specialisation must be declared before its first use, so keep that include
  // above these registrations.
  RegisterType<UnlockRewardPanel>("UnlockRewardPanel")
      .Field("rewardIcon", &UnlockRewardPanel::rewardIcon)
      .Field("rewardName", &UnlockRewardPanel::rewardName)
      .Field("button", &UnlockRewardPanel::button)
      .Field("rewardPanel", &UnlockRewardPanel::rewardPanel)
      .Op("SetupUnlockRewardPanel", &UnlockRewardPanel::SetupUnlockRewardPanel)
      .Op("ShowClose", &UnlockRewardPanel::ShowClose)
      .Op("EndPanel", &UnlockRewardPanel::EndPanel);
  RegisterType<SpinWheel>("SpinWheel")
      .Field("prizes", &SpinWheel::prizes)
      .Field("prizeImgs", &SpinWheel::prizeImgs)
      .Field("prizesCurve", &SpinWheel::prizesCurve)
      .Field("pointer", &SpinWheel::pointer)
      .Field("spinButton", &SpinWheel::spinButton)
      .Field("ClaimBtn", &SpinWheel::ClaimBtn)
      .Field("spinCount", &SpinWheel::spinCount)
      .Field("collectedRewards", &SpinWheel::collectedRewards)
      .Field("prizesToClaim", &SpinWheel::prizesToClaim)
      .Field("currentStack", &SpinWheel::currentStack)
      .Field("spinning", &SpinWheel::spinning)
      .Field("anglePerItem", &SpinWheel::anglePerItem)
      .Field("randomTime", &SpinWheel::randomTime)
      .Field("itemNumber", &SpinWheel::itemNumber)
      .Field("lastAngle", &SpinWheel::lastAngle)
      .Field("onWheelStart", &SpinWheel::onWheelStart)
      .Field("onWheelEnd", &SpinWheel::onWheelEnd)
      .Field("onWheelTick", &SpinWheel::onWheelTick)
      .Field("OnInsufficentTags", &SpinWheel::OnInsufficentTags)
      .Op("SpinTheWheel", &SpinWheel::SpinTheWheel)
      .Op("SpinTheWheelFree", &SpinWheel::SpinTheWheelFree)
      .Op("UpdateWheel", &SpinWheel::UpdateWheel)
      .Op("AddRewardToStack", &SpinWheel::AddRewardToStack)
      .Op("ClaimRewards", &SpinWheel::ClaimRewards)
      .Op("ClearStack", &SpinWheel::ClearStack);
}

}  // namespace game

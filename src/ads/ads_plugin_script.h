#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"

#include "ads/reward_type.h"

namespace game {

// The one owner of all advertising; lives in the boot scene for the whole run.
class AdsPluginScript : public platform::Component {
 public:
  static inline platform::Ref<AdsPluginScript> instance;

  RewardType rewardType = RewardType::normal;  // what the next rewarded video pays

  // Shows the interstitial if one is ready; otherwise asks for a new one and shows nothing.
  void ShowInterstitial();
  // Shows the rewarded video; its reward is granted by the claim when it was watched to the end.
  void ShowRewardedAd();

 protected:
  void OnCreate() override;
  void OnDestroyed() override;
};

}  // namespace game

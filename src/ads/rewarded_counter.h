#pragma once

#include <string>

#include "ads/reward_type.h"

namespace game {

// A button that counts the rewarded videos watched for it (the reward buttons and the hangar's ad
// button). The claim counts a view for the one registered as AdsPluginScript::currentRewarded.
class RewardedCounter {
 public:
  virtual ~RewardedCounter() = default;
  virtual RewardType CountedReward() const = 0;  // the videos it counts: those that pay this
  virtual std::string RewardString() const = 0;  // preference key of the count
  virtual int AdsToReward() const = 0;           // videos needed
  virtual int CurrentAds() const = 0;
  virtual void SetCurrentAds(int count) = 0;
  // Called right after the count went up: refresh the label, stamp the claim time.
  virtual void ClaimReward() = 0;
};

}  // namespace game

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/ui/text.h"

#include "ads/reward_type.h"
#include "ads/rewarded_counter.h"
#include "rewards/timed_reward.h"

namespace game {

// A reward button paid by rewarded videos: counts the videos watched for its reward and shows the
// count against the number needed as "n/m". The count and the claim time live in the preference
// store, under the name of its reward type and that name followed by "_Time".
class RewardedButton : public TimedReward, public RewardedCounter {
 public:
  ~RewardedButton() override;

  RewardType rewardType = RewardType::normal;
  std::int32_t adsToReward = 3;  // videos needed
  std::int32_t currentads = 0;   // videos counted so far
  std::string rewardString;      // preference key of the count
  platform::Ref<platform::ui::Text> adCountTxt;

  // The reward type of that name ("freeCash"); false for an unknown name.
  static bool RewardTypeFromName(std::string_view name, RewardType& out);

  // Makes this button the one the next claimed video counts for; `name` is not used.
  void SetupData(std::string name);
  // Asks the ad manager for a rewarded video that pays this button's reward and counts for it, whatever
  // an earlier video's button left set.
  void WatchFreeJetAd();
  // Reloads the count from the preference store and refreshes the label.
  void UpdateCount();
  // Counts one more video under the button's key.
  void UpgradeAddCount();
  // Listener of the ad manager's reward announcement while enabled; deliberately does nothing.
  void OnRewardEarned(std::string name);
  // Refreshes the label, then stamps the claim time (in memory only).
  void ClaimReward() override;
  // Refreshes the label, then the countdown.
  bool TimeLeft() override;

  // Writes "currentads/adsToReward" into the label.
  void RefreshCountText();

  // What the rewarded-video claim counts through.
  RewardType CountedReward() const override { return rewardType; }
  std::string RewardString() const override { return rewardString; }
  int AdsToReward() const override { return adsToReward; }
  int CurrentAds() const override { return currentads; }
  void SetCurrentAds(int count) override { currentads = count; }

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Unsubscribe();
  std::uint64_t rewardEarnedToken_ = 0;
};

}  // namespace game

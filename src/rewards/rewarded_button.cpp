/*
 * Ties a cooldown button to a count of watched videos kept in the preference store. Starting
 * derives the store key from the reward type and loads the count and claim time, and the later
 * reloads and increments use that key. Requesting a video first registers the button with the ad
 * manager. The label is redrawn from the count in memory, also on each periodic cooldown check of
 * the base class.
 */
#include "rewards/rewarded_button.h"

#include <charconv>
#include <limits>

#include "platform/prefs/prefs.h"

#include "ads/ads_plugin_script.h"

namespace game {

namespace {

// RewardTypeFromName tries the values 0 to 6; a type numbered higher would not be found by name.
constexpr int kRewardTypeCount = 7;

// A stored claim time: decimal digits only, else 0 (a moment long past: nothing left to wait).
std::uint64_t ParseTicks(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Parsing stops at the first non-digit, so "12ab" yields 12 with ptr short of the end and is
  // rejected; a number too large for 64 bits sets ec.
  if (text.empty() || ec != std::errc() || ptr != end) return 0;
  return value;
}

}  // namespace

// Leaves `out` untouched when no name matches.
bool RewardedButton::RewardTypeFromName(std::string_view name, RewardType& out) {
  for (int i = 0; i < kRewardTypeCount; ++i)
    if (name == RewardTypeName(static_cast<RewardType>(i))) {
      out = static_cast<RewardType>(i);
      return true;
    }
  return false;
}

void RewardedButton::OnStart() {
  // The base starts its periodic check here, but that waits half a second first, so the fields
  // below are set before it reads them.
  TimedReward::OnStart();
  rewardString = std::string(RewardTypeName(rewardType));
  currentads = platform::prefs::GetInt(rewardString, 0);
  RefreshCountText();
  const std::string timeKey = rewardString + "_Time";
  if (platform::prefs::HasKey(timeKey)) {
    lastRewardClaim = ParseTicks(platform::prefs::GetString(timeKey));
  } else {
    // The cooldown taken as ticks: a moment long past, so a new button has nothing left to wait.
    lastRewardClaim = static_cast<std::uint64_t>(rewardTime > 0 ? rewardTime : 0);
    platform::prefs::SetString(timeKey, std::to_string(lastRewardClaim));
  }
}

void RewardedButton::OnEnable() {
  TimedReward::OnEnable();
  // The announcement is class-wide and outlives the menu: the listener holds the button weakly.
  const platform::Ref<RewardedButton> self(this);
  rewardEarnedToken_ = AdsPluginScript::OnRewardEarned.Subscribe([self](const std::string& name) {
    if (RewardedButton* b = self.Get()) b->OnRewardEarned(name);
  });
}

void RewardedButton::OnDisable() {
  TimedReward::OnDisable();
  Unsubscribe();
}

RewardedButton::~RewardedButton() {
  Unsubscribe();
}

void RewardedButton::Unsubscribe() {
  if (rewardEarnedToken_ != 0) AdsPluginScript::OnRewardEarned.Unsubscribe(rewardEarnedToken_);
  // Zero means not subscribed, so a disable followed by destruction unsubscribes once.
  rewardEarnedToken_ = 0;
}

void RewardedButton::SetupData(std::string /*name*/) {
  if (AdsPluginScript::instance) AdsPluginScript::instance->currentRewarded = this;
}

void RewardedButton::WatchFreeJetAd() {
  AdsPluginScript* ads = AdsPluginScript::instance.Get();
  if (!ads) return;
  ads->rewardType = rewardType;
  ads->currentRewarded = this;
  ads->ShowRewardedAd();
}

void RewardedButton::UpdateCount() {
  currentads = platform::prefs::GetInt(rewardString, 0);
  RefreshCountText();
}

void RewardedButton::UpgradeAddCount() {
  // Counts from the stored value, not currentads, which SetCurrentAds can change without saving.
  const int stored = platform::prefs::GetInt(rewardString, 0);
  // Stays at the maximum, since adding one would overflow.
  currentads = stored < std::numeric_limits<int>::max() ? stored + 1 : stored;
  platform::prefs::SetInt(rewardString, currentads);
  RefreshCountText();
}

void RewardedButton::OnRewardEarned(std::string /*name*/) {}

void RewardedButton::ClaimReward() {
  RefreshCountText();
  TimedReward::ClaimReward();
}

bool RewardedButton::TimeLeft() {
  // Picks up counts set through SetCurrentAds, which leaves the label alone.
  RefreshCountText();
  return TimedReward::TimeLeft();
}

void RewardedButton::RefreshCountText() {
  // The count is not capped: four videos of three read "4/3".
  if (adCountTxt) adCountTxt->text = std::to_string(currentads) + "/" + std::to_string(adsToReward);
}

}  // namespace game

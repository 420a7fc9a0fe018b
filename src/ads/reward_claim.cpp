// The rewarded-video claim of the ad manager: count the view, grant, announce, preload the next video.
#include <climits>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

#include "ads/ads_plugin_script.h"
#include "ads/claim_targets.h"
#include "ads/rewarded_counter.h"
#include "hud/ui_manager.h"
#include "missions/game_manager.h"
#include "state/data_handler.h"
#include "state/runtime_resources.h"

namespace game {

using namespace platform;

namespace {

constexpr int kFreeCash = 1500;
constexpr int kFreeGold = 20;
constexpr int kFreeFule = 3;

void ShowRewardPanel(const std::string& id) {
  const RuntimeResources* catalogue = RuntimeResources::Instance();
  if (!catalogue) return;  // the catalogue said why
  if (const Rewards* reward = catalogue->GetRewardByID(id)) claim_targets::ShowReward(*reward);
}

void AddToWallet(const char* key, int amount) {
  if (DataHandler::instance) DataHandler::instance->IncreamentData(key, amount);
}

void DoubleLevelCash() {
  GameManager* session = GameManager::instance.Get();
  if (!session) return;
  session->lvlRewardCash = session->lvlRewardCash > INT_MAX / 2 ? INT_MAX : session->lvlRewardCash * 2;
  if (UI_Manager* hud = UI_Manager::instance.Get())
    if (ui::Text* label = hud->cashEarnedText.Get()) label->text = std::to_string(session->lvlRewardCash);
}

// The level's double-cash offer is taken the moment its video pays, so a second video (the button
// tapped again before the claim's wait ran out) doubles nothing.
bool TakeCashX2Offer() {
  GameManager* session = GameManager::instance.Get();
  if (!session) {
    log::Info("reward claim: no level session; no level cash to double");
    return false;
  }
  if (session->TakeCashX2Offer()) return true;
  log::Info("reward claim: this level's cash was already doubled");
  return false;
}

// Counts the video for the button that counted it when it was shown, under the key it had then
// (the hangar's button changes key with each jet shown). Returns the new count, or -1 if no button
// counts it.
int CountView(const RewardedClaim& claim) {
  if (claim.counterKey.empty()) return -1;
  const int stored = prefs::GetInt(claim.counterKey, 0);
  const int count = stored < INT_MAX ? stored + 1 : stored;
  prefs::SetInt(claim.counterKey, count);
  auto* counter = dynamic_cast<RewardedCounter*>(claim.counter.Get());
  if (counter && counter->RewardString() == claim.counterKey) {
    counter->SetCurrentAds(count);
    counter->ClaimReward();
  }
  return count;
}

// Unlocks the jet the video was watched for once its button has counted enough videos.
void UnlockJet(const RewardedClaim& claim, int count) {
  if (count < 0) {
    log::Info("reward claim: a jet video with no registered ad button unlocks nothing");
    return;
  }
  if (count < claim.adsToReward) return;
  log::Info("----------------In Here");
  log::Info("----------------" + claim.jetName);
  DataHandler* handler = DataHandler::instance.Get();
  std::shared_ptr<JetData> jet = handler ? handler->GetJetByID(claim.jetName) : nullptr;
  if (!jet) {
    // Resetting the count here would throw away the videos the player watched for nothing.
    log::Info("reward claim: no saved jet named \"" + claim.jetName + "\"; the count is kept");
    return;
  }
  jet->unlocked = true;
  jet->bought = true;
  handler->Save();
  handler->Load();
  prefs::SetInt(claim.counterKey, 0);
  // The hangar shows the jet again, now bought, and registers its button anew.
  claim_targets::ReselectHangarJet();
}

}  // namespace

RewardedClaim AdsPluginScript::CurrentClaim() const {
  RewardedClaim claim;
  claim.type = rewardType;
  // A button registered for another reward (FREE CASH's, left from an earlier video) does not
  // count this one.
  auto* counter = dynamic_cast<RewardedCounter*>(currentRewarded.Get());
  if (counter && counter->CountedReward() == rewardType) {
    claim.counter = currentRewarded;
    claim.counterKey = counter->RewardString();
    claim.adsToReward = counter->AdsToReward();
  }
  if (rewardType == RewardType::jet) claim.jetName = claim_targets::HangarJetName();
  return claim;
}

Sequence AdsPluginScript::ClaimReward(RewardedClaim claim) {
  const bool doubles = claim.type == RewardType::cashX2 && TakeCashX2Offer();
  co_await Wait(2.0f);
  const int count = CountView(claim);
  switch (claim.type) {
    case RewardType::normal:
      log::Info("=====empityRewardShown");
      break;
    case RewardType::freeCash:
      AddToWallet("cash", kFreeCash);
      ShowRewardPanel("FreeCash");
      break;
    case RewardType::freeGold:
      AddToWallet("gold", kFreeGold);
      ShowRewardPanel("FreeGold");
      break;
    case RewardType::freeSpin:
      claim_targets::SpinTheWheelFree();
      break;
    case RewardType::freeFule:
      claim_targets::AddFule(kFreeFule);
      ShowRewardPanel("FreeFule");
      break;
    case RewardType::jet:
      UnlockJet(claim, count);
      break;
    case RewardType::cashX2:
      if (doubles) DoubleLevelCash();
      break;
  }
  co_await Wait(1.0f);
  if (OnRewardEarned.HasListeners()) OnRewardEarned.Invoke(RewardTypeName(claim.type));
  CreateAndLoadRewardedAd();
}

}  // namespace game

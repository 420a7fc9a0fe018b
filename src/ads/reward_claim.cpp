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
  if (!session) {
    log::Info("reward claim: no level session; no level cash to double");
    return;
  }
  session->lvlRewardCash = session->lvlRewardCash > INT_MAX / 2 ? INT_MAX : session->lvlRewardCash * 2;
  if (UI_Manager* hud = UI_Manager::instance.Get())
    if (ui::Text* label = hud->cashEarnedText.Get()) label->text = std::to_string(session->lvlRewardCash);
}

// Unlocks the jet the hangar shows once its button has counted enough videos.
void UnlockShownJet(const Ref<Component>& button) {
  auto* counter = dynamic_cast<RewardedCounter*>(button.Get());
  if (!counter) {
    log::Info("reward claim: a jet video with no registered ad button unlocks nothing");
    return;
  }
  if (counter->CurrentAds() < counter->AdsToReward()) return;
  log::Info("----------------In Here");
  const std::string jetName = claim_targets::HangarJetName();
  log::Info("----------------" + jetName);
  DataHandler* handler = DataHandler::instance.Get();
  std::shared_ptr<JetData> jet = handler ? handler->GetJetByID(jetName) : nullptr;
  if (!jet) {
    // Resetting the count here would throw away the videos the player watched for nothing.
    log::Info("reward claim: no saved jet named \"" + jetName + "\"; the count is kept");
    return;
  }
  jet->unlocked = true;
  jet->bought = true;
  handler->Save();
  handler->Load();
  // The hangar registers its button anew for the jet it shows next, which changes the button's key:
  // the count to clear is the one of the jet just unlocked.
  const std::string unlockedKey = counter->RewardString();
  claim_targets::ReselectHangarJet();
  prefs::SetInt(unlockedKey, 0);
}

}  // namespace

Sequence AdsPluginScript::ClaimReward() {
  co_await Wait(2.0f);
  if (auto* counter = dynamic_cast<RewardedCounter*>(currentRewarded.Get())) {
    const std::string key = counter->RewardString();
    const int count = prefs::GetInt(key, 0) + 1;
    counter->SetCurrentAds(count);
    prefs::SetInt(key, count);
    counter->ClaimReward();
  }
  switch (rewardType) {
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
      UnlockShownJet(currentRewarded);
      break;
    case RewardType::cashX2:
      DoubleLevelCash();
      break;
  }
  co_await Wait(1.0f);
  if (OnRewardEarned.HasListeners()) OnRewardEarned.Invoke(RewardTypeName(rewardType));
  CreateAndLoadRewardedAd();
}

}  // namespace game

#include "ads/claim_targets.h"

#include "platform/core/log.h"

#include "state/runtime_resources.h"

namespace game::claim_targets {

void ShowReward(const Rewards& reward) {
  platform::log::Info("reward claim: no reward canvas yet; would show the reward " + reward.rewardId);
}

void SpinTheWheelFree() {
  platform::log::Info("reward claim: no lucky wheel yet; would start a free spin");
}

void AddFule(int units) {
  platform::log::Info("reward claim: no fuel store yet; would add " + std::to_string(units) + " fuel");
}

std::string HangarJetName() {
  platform::log::Info("reward claim: no hangar yet; no jet to unlock");
  return {};
}

void ReselectHangarJet() {}

}  // namespace game::claim_targets

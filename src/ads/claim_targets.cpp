#include "ads/claim_targets.h"

#include "platform/core/log.h"

#include "state/runtime_resources.h"

namespace game::claim_targets {

Overrides& CurrentOverrides() {
  static Overrides overrides;
  return overrides;
}

void ShowReward(const Rewards& reward) {
  if (const auto& f = CurrentOverrides().showReward) return f(reward);
  platform::log::Info("reward claim: no reward canvas yet; would show the reward " + reward.rewardId);
}

void SpinTheWheelFree() {
  if (const auto& f = CurrentOverrides().spinTheWheelFree) return f();
  platform::log::Info("reward claim: no lucky wheel yet; would start a free spin");
}

void AddFule(int units) {
  if (const auto& f = CurrentOverrides().addFule) return f(units);
  platform::log::Info("reward claim: no fuel store yet; would add " + std::to_string(units) + " fuel");
}

std::string HangarJetName() {
  if (const auto& f = CurrentOverrides().hangarJetName) return f();
  platform::log::Info("reward claim: no hangar yet; no jet to unlock");
  return {};
}

void ReselectHangarJet() {
  if (const auto& f = CurrentOverrides().reselectHangarJet) f();
}

}  // namespace game::claim_targets

#include "ads/claim_targets.h"

#include "platform/core/log.h"
#include "platform/regen/regen.h"

#include "menu/jet_selection.h"
#include "rewards/persistence_canvas.h"
#include "rewards/spin_wheel.h"
#include "state/data_handler.h"
#include "state/runtime_resources.h"

namespace game::claim_targets {

Overrides& CurrentOverrides() {
  static Overrides overrides;
  return overrides;
}

void ShowReward(const Rewards& reward) {
  if (const auto& f = CurrentOverrides().showReward) return f(reward);
  if (PersistenceCanvas* canvas = PersistenceCanvas::Instance.Get()) return canvas->ShowReward(&reward);
  platform::log::Info("reward claim: no reward canvas in this scene; the reward " + reward.rewardId +
                      " is granted but not shown");
}

void SpinTheWheelFree() {
  if (const auto& f = CurrentOverrides().spinTheWheelFree) return f();
  if (SpinWheel* wheel = SpinWheel::Instance()) return wheel->SpinTheWheelFree();
  // The player watched the whole video: without a wheel to spin, the spin is kept in the wallet.
  if (DataHandler* handler = DataHandler::instance.Get()) {
    handler->IncreamentData("spins", 1);
    platform::log::Info("reward claim: no lucky wheel in this scene; the free spin went to the wallet");
  }
}

void AddFule(int units) {
  if (const auto& f = CurrentOverrides().addFule) return f(units);
  platform::regen::Get("fule").Add(units);
}

std::string HangarJetName() {
  if (const auto& f = CurrentOverrides().hangarJetName) return f();
  if (JetSelection* hangar = JetSelection::instance.Get(); hangar && hangar->jetData)
    return hangar->jetData->jetName.value_or("");
  platform::log::Info("reward claim: no hangar in this scene; no jet to unlock");
  return {};
}

void ReselectHangarJet() {
  if (const auto& f = CurrentOverrides().reselectHangarJet) return f();
  // The jet just unlocked, which is the one shown: the index copied when the hangar opened may name
  // a jet this level's filter hides, and would replace the player's selection with it.
  if (JetSelection* hangar = JetSelection::instance.Get()) hangar->SelectJet(hangar->currentSelected);
}

}  // namespace game::claim_targets

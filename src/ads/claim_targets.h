#pragma once

#include <functional>
#include <string>

namespace game {

struct Rewards;

// Where a rewarded-video claim reaches parts of the game that live in other folders: the reward
// panel, the lucky wheel, the fuel and the hangar. Each call goes to its override when one is set,
// and otherwise to the live target (with a log line when the scene has none). Main thread.
namespace claim_targets {

// Presents an already granted reward on the persistent reward canvas.
void ShowReward(const Rewards& reward);
// Starts a free spin of the lucky wheel.
void SpinTheWheelFree();
// Adds fuel units (capped by the fuel store at its maximum).
void AddFule(int units);
// The name of the jet the hangar shows now; empty when there is no hangar.
std::string HangarJetName();
// Asks the hangar to show the jet it shows again, now unlocked (refreshing it and its ad button).
void ReselectHangarJet();

// Replacements for the calls above, for tests and for targets wired in from their own folders.
struct Overrides {
  std::function<void(const Rewards&)> showReward;
  std::function<void()> spinTheWheelFree;
  std::function<void(int)> addFule;
  std::function<std::string()> hangarJetName;
  std::function<void()> reselectHangarJet;
};
Overrides& CurrentOverrides();

}  // namespace claim_targets
}  // namespace game

#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

#include "state/runtime_resources.h"

namespace game {

// The overlay canvas that hosts reward panels over whatever screen is open.
class PersistenceCanvas : public platform::Component {
 public:
  static inline platform::Ref<PersistenceCanvas> Instance;

  static constexpr const char* kRewardPanelTemplate = "UI/RewardPanel";

  // Presents a reward that the caller has already granted; a null reward shows nothing. The panel
  // keeps its own copy, so a catalogue released meanwhile does not matter.
  void ShowReward(const Rewards* reward);
  // Presents a catalogue reward by its id, for scene wiring and the console; an unknown id is an
  // error line and shows nothing.
  void ShowRewardByID(const std::string& rewardId);

 protected:
  void OnCreate() override;
  void OnDestroyed() override;
};

}  // namespace game

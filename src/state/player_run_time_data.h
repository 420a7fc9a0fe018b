#pragma once

#include "platform/core/component.h"

namespace game {

// What the player picks up in one attempt at a level beyond its fixed reward: balloon cash and
// experience. One per load of the gameplay scene; paid into the wallet when the level is completed.
class PlayerRunTimeData : public platform::Component {
 public:
  static inline platform::Ref<PlayerRunTimeData> instance;

  int starsGained = 0;
  float expGained = 0;
  int goldGained = 0;
  int coinGaned = 0;

  // Pays the attempt's cash, then its gold, into the wallet (each a write and a reload).
  void SavePlayerData();

 protected:
  void OnCreate() override;
};

}  // namespace game

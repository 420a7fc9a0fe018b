#pragma once

#include <cstdint>

namespace game {

// What a rewarded video pays when it is watched to the end.
enum class RewardType : std::int32_t {
  normal = 0,
  freeCash = 1,
  freeGold = 2,
  freeSpin = 3,
  freeFule = 4,
  jet = 5,
  cashX2 = 6
};

// The value's name as written above ("freeCash"): the argument of OnRewardEarned and the stem of the
// reward buttons' preference keys.
const char* RewardTypeName(RewardType type);

}  // namespace game

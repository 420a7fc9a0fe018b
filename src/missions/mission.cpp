#include "missions/mission.h"

namespace game {

// Filled in by the level-session work.
void Mission::MissionStart() {}
void Mission::CollectStar(int star) {
  if (gainedStars <= 2) gainedStars += star;
}
void Mission::MissionFailed() {}
void Mission::UpdateTimerDisplay(float /*time*/) {}

}  // namespace game

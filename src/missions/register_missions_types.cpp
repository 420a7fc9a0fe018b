#include "missions/register_missions_types.h"

#include "platform/data/field_codec.h"

#include "flight/simple_air_plane_controller.h"
#include "missions/game_manager.h"
#include "missions/mission.h"

namespace game {

void RegisterMissionsTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::RegisterType<GameManager>("GameManager")
      .Field("hasLanded", &GameManager::hasLanded)
      .Field("playerJet", &GameManager::playerJet)
      .Field("crashExplosion", &GameManager::crashExplosion)
      .Field("radialBlur", &GameManager::radialBlur)
      .Op("LevelFailedSequence", &GameManager::LevelFailedSequence);
  platform::RegisterType<Mission>("Mission").Field("startPosition", &Mission::startPosition);
}

}  // namespace game

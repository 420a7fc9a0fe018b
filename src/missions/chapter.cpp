/*
 * Brings the gameplay scene up in a fixed order: mission manager, session and HUD, then the
 * selected level's mission. EnsureStarted does the work for whichever caller comes first, and
 * OnStart is just one of them.
 */
#include "missions/chapter.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"

#include "missions/game_manager.h"
#include "missions/mission.h"
#include "missions/mission_manager.h"
#include "missions/session_start.h"
#include "state/data_handler.h"

namespace game {

void Chapter::OnStart() {
  EnsureStarted();
}

void Chapter::EnsureStarted() {
  if (started_) return;
  // The manager may switch this chapter off (another one is selected) or off and on again.
  if (MissionManager* manager = platform::World::Current().FindObjectOfType<MissionManager>())
    manager->EnsureStarted();
  EnsureSessionAndHudStarted();
  // Tested again because the calls above can re-enter this method or deactivate the chapter. An
  // inactive chapter returns with started_ still false, so it can start later.
  if (started_ || !IsActiveAndEnabled()) return;
  started_ = true;
  if (DataHandler* data = DataHandler::instance.Get()) selectedMission = data->SelectedLevelIndex();
  // Hides the whole list first, so that only the selected level is left showing.
  for (const auto& mission : missions)
    if (mission) mission->SetActive(false);
  const auto index = static_cast<std::size_t>(selectedMission);
  if (selectedMission < 0 || index >= missions.size() || !missions[index]) {
    platform::log::Error("Chapter " + Owner().Name() + ": no mission object for the selected level " +
                         std::to_string(selectedMission) + " among " + std::to_string(missions.size()));
    return;
  }
  platform::SceneObject& level = *missions[index];
  level.SetActive(true);
  // Set before MissionStart, so code that reaches the mission through the session finds this level
  // from the beginning.
  if (GameManager::instance) GameManager::instance->theLevel = &level;
  if (Mission* mission = level.GetComponent<Mission>())
    mission->MissionStart();
  else
    platform::log::Error("Chapter " + Owner().Name() + ": the mission object " + level.Name() +
                         " has no Mission");
}

}  // namespace game

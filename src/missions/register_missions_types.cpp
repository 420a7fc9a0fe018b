/*
 * Describes the session, chapter, mission and timer components to the reflection registry. Fields
 * carry the scene's settings and object links, properties expose state through getters, and ops
 * make methods callable by name. RegisterMissionsTypes does all of it on its first call. Several
 * fields are overwritten when the level starts, so a value in scene data is not always the one in
 * force during play.
 */
#include "missions/register_missions_types.h"

#include "platform/data/field_codec.h"

#include "flight/simple_air_plane_controller.h"
#include "flight/simple_airplane_camera.h"
#include "missions/chapter.h"
#include "missions/game_manager.h"
#include "missions/mission.h"
#include "missions/mission_manager.h"
#include "missions/mission_timer.h"

namespace platform {
// An explicit specialization must be declared before anything instantiates it, so this stays above
// the registration of Mission::flightType, and it has to sit in the template's own namespace.
template <>
struct EnumNames<game::Mission::FlightType> {
  // Listed in the order of the enum values: AirBorn is 0, TakeOff 1, Race 2. A new FlightType
  // needs its name at the matching position.
  static constexpr const char* names[] = {"AirBorn", "TakeOff", "Race"};
};
}  // namespace platform

namespace game {

void RegisterMissionsTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  // Completion and failure are exposed through const getters over private flags, so no setter is
  // registered for them; the flags change inside the session. Whether the session has started is
  // not exposed at all.
  platform::RegisterType<GameManager>("GameManager")
      .Field("cloudFade", &GameManager::cloudFade)
      .Field("offset", &GameManager::offset)
      .Field("hasLanded", &GameManager::hasLanded)
      .Field("wantedSpot", &GameManager::wantedSpot)
      .Field("isActivity", &GameManager::isActivity)
      .Field("mainCam", &GameManager::mainCam)
      .Field("_jets", &GameManager::_jets)
      .Field("theLevel", &GameManager::theLevel)
      .Field("selectedChapter", &GameManager::selectedChapter)
      .Field("selectedLevel", &GameManager::selectedLevel)
      .Field("selectedJet", &GameManager::selectedJet)
      .Field("playerJet", &GameManager::playerJet)
      .Field("crashCam", &GameManager::crashCam)
      .Field("crashExplosion", &GameManager::crashExplosion)
      .Field("radialBlur", &GameManager::radialBlur)
      .Field("specialJet", &GameManager::specialJet)
      .Field("lvlRewardCash", &GameManager::lvlRewardCash)
      .Property("IsLevelComplete", &GameManager::IsLevelComplete)
      .Property("IsLevelFailed", &GameManager::IsLevelFailed)
      .Op("LevelCompleteSequence", &GameManager::LevelCompleteSequence)
      .Op("CheckComplete", &GameManager::CheckComplete)
      .Op("LevelFailedSequence", &GameManager::LevelFailedSequence)
      .Op("ShowRewardedCashX2", &GameManager::ShowRewardedCashX2)
      .Op("TakeOff", &GameManager::TakeOff);
  // selectedChapter is replaced by the DataHandler's selection at start when there is one. It
  // indexes chapters directly, so the order of that list decides which chapter is shown; index 0
  // is the first.
  platform::RegisterType<MissionManager>("MissionManager")
      .Field("selectedChapter", &MissionManager::selectedChapter)
      .Field("chapters", &MissionManager::chapters);
  platform::RegisterType<Chapter>("Chapter")
      .Field("selectedMission", &Chapter::selectedMission)
      .Field("missions", &Chapter::missions)
      .Field("specialMission", &Chapter::specialMission);
  // For a timed mission, timerText is replaced by the HUD's label in MissionStart when there is a
  // HUD. CollectStar and UpdateTimerDisplay take an argument, an int and a float; the other ops
  // here take none.
  platform::RegisterType<Mission>("Mission")
      .Field("flightType", &Mission::flightType)
      .Field("startPosition", &Mission::startPosition)
      .Field("startSpeed", &Mission::startSpeed)
      .Field("startAirborn", &Mission::startAirborn)
      .Field("breafingText", &Mission::breafingText)
      .Field("gainedStars", &Mission::gainedStars)
      .Field("hasATimer", &Mission::hasATimer)
      .Field("missionDuration", &Mission::missionDuration)
      .Field("timerText", &Mission::timerText)
      .Field("stopTimer", &Mission::stopTimer)
      .Field("hasTutorial", &Mission::hasTutorial)
      .Field("theTutorial", &Mission::theTutorial)
      .Field("thingsToDissable", &Mission::thingsToDissable)
      .Field("_director", &Mission::_director)
      .Op("MissionStart", &Mission::MissionStart)
      .Op("CollectStar", &Mission::CollectStar)
      .Op("StopMissionTimer", &Mission::StopMissionTimer)
      .Op("ResumeMissionTimer", &Mission::ResumeMissionTimer)
      .Op("MissionFailed", &Mission::MissionFailed)
      .Op("UpdateTimerDisplay", &Mission::UpdateTimerDisplay)
      .Op("OnDirectorStopped", &Mission::OnDirectorStopped);
  // Offers the same timer ops as Mission, but its MissionFailed leaves the physics step alone.
  // Without a value from the scene, missionDuration stays at 300 seconds, displayed as "05:00".
  platform::RegisterType<MissionTimer>("MissionTimer")
      .Field("missionDuration", &MissionTimer::missionDuration)
      .Field("timerText", &MissionTimer::timerText)
      .Field("stopTimer", &MissionTimer::stopTimer)
      .Op("StopMissionTimer", &MissionTimer::StopMissionTimer)
      .Op("ResumeMissionTimer", &MissionTimer::ResumeMissionTimer)
      .Op("MissionFailed", &MissionTimer::MissionFailed)
      .Op("UpdateTimerDisplay", &MissionTimer::UpdateTimerDisplay);
}

}  // namespace game

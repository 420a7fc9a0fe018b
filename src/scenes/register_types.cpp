/*
 * Ties C++ classes to text names by which their members can be read, set and called without
 * compiled access to them. RegisterGameTypes is the single entry point: it runs the platform
 * groups, the game's own groups and the two local helpers below in one fixed sequence. In the
 * helpers a Field exposes a data member, a Property exposes the result of a getter, and an Op
 * exposes a method to call. The strings are independent of the C++ identifiers, so renaming a
 * member still compiles, but data written against the old string depends on that string staying
 * unchanged.
 */
#include "scenes/register_types.h"

#include "platform/camera/register_camera_types.h"
#include "platform/data/configured_event.h"
#include "platform/data/field_codec.h"
#include "platform/physics/register_physics_types.h"
#include "platform/render/register_render_types.h"
#include "platform/timeline/register_timeline_types.h"
#include "platform/tween/register_tween_types.h"
#include "platform/ui/register_ui_types.h"

#include "ads/register_ads_types.h"
#include "audio/register_audio_types.h"
#include "effects/register_effects_types.h"
#include "flight/register_flight_types.h"
#include "hud/register_hud_types.h"
#include "menu/menue_manager.h"
#include "menu/register_level_hangar_types.h"
#include "menu/register_menu_types.h"
#include "missions/register_level_object_types.h"
#include "missions/register_missions_types.h"
#include "rewards/register_rewards_types.h"
#include "scenes/custom_scene_manager.h"
#include "state/data_handler.h"
#include "state/player_run_time_data.h"
#include "state/save/game_data_json.h"

namespace game {

using platform::RegisterType;

namespace {

// Covers the two state components. Their names keep the spelling of the members, such as
// "coinGaned" and "IncreamentData", and anything that looks them up has to use the same spelling.
void RegisterState() {
  // The "data" getter serialises the whole live tree on each read and gives JSON null when no tree
  // is held. Names that differ only in their first letter are separate entries:
  // "selectedLevelIndex" is the cached member, while "SelectedLevelIndex" calls the method that
  // first refreshes that member from the tree.
  RegisterType<DataHandler>("DataHandler")
      .Property("data",
                [](DataHandler& h) { return h.data ? GameDataToJson(*h.data) : platform::Json(nullptr); })
      .Field("selectedJetIndex", &DataHandler::selectedJetIndex)
      .Field("comingFromLevels", &DataHandler::comingFromLevels)
      .Field("interstitialCount", &DataHandler::interstitialCount)
      .Field("selectedLevelIndex", &DataHandler::selectedLevelIndex)
      .Field("selectedChapterIndex", &DataHandler::selectedChapterIndex)
      .Field("selectedLanguageIndex", &DataHandler::selectedLanguageIndex)
      .Field("currentSession", &DataHandler::currentSession)
      .Field("gameInit", &DataHandler::gameInit)
      .Field("comingFromGameplay", &DataHandler::comingFromGameplay)
      .Field("newChapter", &DataHandler::newChapter)
      .Field("levelPlayed", &DataHandler::levelPlayed)
      .Field("startingTree", &DataHandler::startingTree)
      .Property("SelectedLevelIndex", &DataHandler::SelectedLevelIndex)
      .Property("SelectedChapterIndex", &DataHandler::SelectedChapterIndex)
      .Property("SelectedJetIndex", &DataHandler::SelectedJetIndex)
      .Op("Save", &DataHandler::Save)
      .Op("Load", &DataHandler::Load)
      .Op("GetData", &DataHandler::GetData)
      .Op("IncreamentData", &DataHandler::IncreamentData)
      .Op("DecreamentData", &DataHandler::DecreamentData);
  RegisterType<PlayerRunTimeData>("PlayerRunTimeData")
      .Field("starsGained", &PlayerRunTimeData::starsGained)
      .Field("expGained", &PlayerRunTimeData::expGained)
      .Field("goldGained", &PlayerRunTimeData::goldGained)
      .Field("coinGaned", &PlayerRunTimeData::coinGaned)
      .Op("SavePlayerData", &PlayerRunTimeData::SavePlayerData);
}

void RegisterScenes() {
  // "IsLoading" goes through the public getter because the flag behind it is private. The static
  // members are not listed here, as they belong to the class and not to one instance.
  RegisterType<CustomSceneManager>("CustomSceneManager")
      .Field("initialScene", &CustomSceneManager::initialScene)
      .Field("currentScene", &CustomSceneManager::currentScene)
      .Field("loadingHitns", &CustomSceneManager::loadingHitns)
      .Field("slider", &CustomSceneManager::slider)
      .Field("hintText", &CustomSceneManager::hintText)
      .Field("Loading", &CustomSceneManager::Loading)
      .Field("OnSceneStart", &CustomSceneManager::OnSceneStart)
      .Field("OnSceneLoad", &CustomSceneManager::OnSceneLoad)
      .Property("IsLoading", &CustomSceneManager::IsLoading)
      .Op("LoadSceneAsync", &CustomSceneManager::LoadSceneAsync);
}

}  // namespace

// A new component group needs its call added here, since this is where the groups are gathered.
void RegisterGameTypes() {
  platform::physics::RegisterPhysicsTypes();
  platform::ui::RegisterUiTypes();
  platform::tween::RegisterTweenTypes();
  platform::camera::RegisterCameraTypes();
  platform::timeline::RegisterTimelineTypes();
  RegisterAudioTypes();
  RegisterState();
  RegisterScenes();
  platform::render::RegisterRenderTypes();
  RegisterEffectsTypes();
  RegisterFlightTypes();
  RegisterHudTypes();
  RegisterMissionsTypes();
  RegisterLevelObjectTypes();
  RegisterMenuTypes();
  RegisterLevelHangarTypes();
  RegisterRewardsTypes();
  RegisterAdsTypes();
  RegisterMainMenuTypes();
}

}  // namespace game

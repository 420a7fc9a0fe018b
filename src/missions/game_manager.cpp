/*
 * Wires the selected jet to the main camera and the speed gauge once at scene start, then checks
 * each frame for a landing on the target and closes the level as completed or failed.
 * EnsureStarted does the wiring, called from OnStart or earlier by whoever needs the session
 * first, and later steps reach the jet through playerJet. Completion and failure shut each other
 * out: each sequence checks the flag the other one sets, so the first to run wins. Completion also
 * writes stars and unlocks through DataHandler.
 */
#include "missions/game_manager.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

#include "ads/ads_plugin_script.h"
#include "audio/sound_manager.h"
#include "flight/simple_air_plane_controller.h"
#include "flight/simple_airplane_camera.h"
#include "hud/speedo_meter.h"
#include "hud/ui_manager.h"
#include "missions/jet_ai.h"
#include "missions/mission.h"
#include "missions/saved_level.h"
#include "state/data_handler.h"
#include "state/player_run_time_data.h"
#include "state/runtime_resources.h"

namespace game {

using platform::Time;

namespace {

// Depth first, parent before children. An inactive object hides its whole subtree from the search,
// and a "Player" object without a controller does not end it.
SimpleAirPlaneController* FindTaggedJet(const platform::SceneObject& o) {
  if (!o.ActiveInHierarchy()) return nullptr;
  if (o.Tag() == "Player")
    if (auto* jet = o.GetComponent<SimpleAirPlaneController>()) return jet;
  for (const auto& child : o.Children())
    if (auto* jet = FindTaggedJet(*child)) return jet;
  return nullptr;
}

void SwitchToCompleteCam(SimpleAirPlaneController* jet) {
  if (!jet) return;
  if (jet->completeCam) jet->completeCam->Owner().SetActive(true);
  if (jet->jetCam) jet->jetCam->Owner().SetActive(false);
}

}  // namespace

void GameManager::OnCreate() {
  if (!platform::ClaimInstance(instance, this)) return;
}

void GameManager::OnDestroyed() {
  platform::ReleaseInstance(instance, this);
}

void GameManager::OnStart() {
  EnsureStarted();
}

SimpleAirPlaneController* GameManager::FindPlayerJet() const {
  if (const platform::Scene* scene = Owner().GetScene())
    for (const auto& root : scene->Roots())
      if (auto* jet = FindTaggedJet(*root)) return jet;
  return nullptr;
}

void GameManager::EnsureStarted() {
  if (started_) return;
  started_ = true;
  // Has to come before MissionStart, which lowers the scale to 0.2 for the briefing: run later,
  // this would undo that slow motion.
  Time::SetTimeScale(1, Time::Steps::Normal);
  if (DataHandler* data = DataHandler::instance.Get()) {
    selectedChapter = data->SelectedChapterIndex();
    selectedLevel = data->SelectedLevelIndex();
    selectedJet = data->SelectedJetIndex();
  }
  // A scene without a jet list keeps the jet it was built with (and keeps it shown).
  const bool fromList = !_jets.empty();
  if (fromList) {
    // All jets go off before one goes on, so the search below, which skips inactive objects,
    // cannot pick an unselected jet from the list.
    for (const auto& jet : _jets)
      if (jet) jet->SetActive(false);
    std::size_t index = static_cast<std::size_t>(selectedJet);
    // An empty slot counts as missing, like an index out of range: with three jets, both -1 and 5
    // fall back to jet 0.
    if (selectedJet < 0 || index >= _jets.size() || !_jets[index]) {
      platform::log::Error("GameManager: no jet for the selected index " + std::to_string(selectedJet) +
                           " among " + std::to_string(_jets.size()) + "; flying jet 0");
      index = 0;
    }
    if (_jets[index]) _jets[index]->SetActive(true);
  }
  // Only works after the chosen jet was switched on. When nothing is found, the playerJet set in
  // the scene stays.
  if (SimpleAirPlaneController* found = FindPlayerJet()) playerJet = found;
  SimpleAirPlaneController* jet = playerJet.Get();
  if (!jet) return;
  if (SimpleAirplaneCamera* cam = mainCam.Get()) {
    cam->airPlaneController = jet;
    // The controller finds its orbit camera at its own start, which comes later for a hidden jet.
    cam->freeLook = jet->jetCam
                        ? jet->jetCam.Get()
                        : jet->Owner().GetComponentInChildren<platform::camera::OrbitFollowCamera>(true);
  }
  if (UI_Manager* hud = UI_Manager::instance.Get())
    if (SpeedoMeter* gauge = hud->speedoMeter.Get()) gauge->maxSpeed = jet->maxSpeed;
  // Hidden until the mission shows it.
  if (fromList) jet->Owner().SetActive(false);
}

void GameManager::OnFrame() {
  if (SimpleAirPlaneController* jet = playerJet.Get())
    if (platform::SceneObject* fade = cloudFade.Get())
      fade->GetTransform().SetPosition(jet->GetTransform().Position() + offset);
  CheckComplete();
}

// The two flags may be set in either order and frames apart; neither is cleared, so the level
// completes on the first frame that sees both.
void GameManager::CheckComplete() {
  if (hasLanded && wantedSpot) LevelCompleteSequence();
}

void GameManager::LevelCompleteSequence() {
  // Landing on the spot keeps both flags set, so this is asked every frame: only the first counts.
  if (completed_) return;
  if (failed_) {
    platform::log::Info("level already failed; the completion is ignored");
    return;
  }
  // Set before the steps below, so that a failure raised while they run is already refused by
  // LevelFailedSequence.
  completed_ = true;
  if (SoundManager::instance) SoundManager::instance->Play("complete");
  UI_Manager* hud = UI_Manager::instance.Get();
  if (hud) hud->isGyroControll = false;
  SimpleAirPlaneController* jet = playerJet.Get();
  if (jet)
    if (JetAI* autopilot = jet->Owner().GetComponent<JetAI>()) autopilot->SetEnabled(true);

  // The handler's current selection wins; the copies taken at scene start serve only when there is
  // no handler.
  DataHandler* handler = DataHandler::instance.Get();
  const int chapter = handler ? handler->SelectedChapterIndex() : selectedChapter;
  const int level = handler ? handler->SelectedLevelIndex() : selectedLevel;
  if (const RuntimeResources* catalogue = RuntimeResources::Instance()) {
    if (const LevelInfo* info = catalogue->Level(chapter, level))
      lvlRewardCash = info->earnedCash;
    else
      platform::log::Error("GameManager: the catalogue has no level " + std::to_string(chapter) + ":" +
                           std::to_string(level) + "; the level pays no cash");
  }
  if (hud && hud->cashEarnedText) hud->cashEarnedText->text = std::to_string(lvlRewardCash);
  if (PlayerRunTimeData::instance) PlayerRunTimeData::instance->SavePlayerData();
  if (hud) hud->LevelCompleteUI();
  SwitchToCompleteCam(jet);

  // The complete screen and the camera are already up at this point, so without save data only the
  // storing is skipped.
  if (!handler || !handler->data) return;
  // Read through the handler at every step: the wallet payments above replaced the tree.
  GameData* data = handler->data.get();
  ChapterData* saved = SavedChapter(data, chapter);
  const int n = SavedLevelCount(saved);
  // n is the divisor of the wrap-around further down, so a chapter without levels has to leave
  // here.
  if (!saved || n == 0) {
    platform::log::Error("GameManager: the save has no chapter " + std::to_string(chapter) +
                         " with levels; nothing is stored for this level");
    return;
  }
  const int chapters = static_cast<int>(data->chapters->size());
  // With 10 levels this is index 8. The chapter index wraps, so clearing the last chapter unlocks
  // chapter 0.
  if (level == n - 2) {
    if (ChapterData* next = SavedChapter(data, (chapter + 1) % chapters)) next->c_unlocked = true;
    saved->c_cleared = true;
  }
  // May be null: the level is then still marked cleared and the next one unlocked, but its stored
  // stars stay as they were.
  Mission* mission = theLevel ? theLevel->GetComponent<Mission>() : nullptr;
  if (LevelData* played = SavedLevel(saved, level)) {
    // The star for completing is given on the first clear only. Mission loads gainedStars from the
    // save, so a replay already has that star and would otherwise gain another each time. A count
    // of 2 becomes 3; a count of 3 stays.
    if (!played->l_cleared) {
      played->l_cleared = true;
      if (mission && mission->gainedStars <= 2) mission->gainedStars += 1;
    }
  }
  if (LevelData* next = SavedLevel(saved, (level + 1) % n)) next->l_unlocked = true;
  // Stored after the completion star was added above; written earlier, the save would miss it.
  if (LevelData* played = SavedLevel(saved, level); played && mission) played->stars = mission->gainedStars;
  handler->Save();
  handler->Load();
}

void GameManager::LevelFailedSequence() {
  // A completed session stays completed: a countdown running out after the landing, or the jet
  // crashing under the autopilot, must not swap the complete screen for the failed one.
  if (completed_) {
    platform::log::Info("level already complete; the failure is ignored");
    return;
  }
  failed_ = true;
  if (radialBlur) radialBlur->grayAmount = 1;
  // When a countdown ends the level, FailOnTimeUp replaces this scale with 0.2 as soon as this
  // method returns.
  Time::SetTimeScale(0.7f, Time::Steps::Fine);
  if (UI_Manager::instance) UI_Manager::instance->LevelFailedUI();
  SwitchToCompleteCam(playerJet.Get());
}

// Showing the video does not use up the offer: cashX2Taken_ is set only by TakeCashX2Offer, so
// until then the video can be asked for again.
void GameManager::ShowRewardedCashX2() {
  AdsPluginScript* ads = AdsPluginScript::instance.Get();
  if (!ads) return;
  if (!completed_ || cashX2Taken_) {
    platform::log::Info(cashX2Taken_ ? "this level's cash was already doubled"
                                     : "no completed level whose cash could be doubled");
    return;
  }
  ads->rewardType = RewardType::cashX2;
  ads->ShowRewardedAd();
}

// The flag, not the hidden button, is what makes the offer good only once, so this also holds
// without a HUD.
bool GameManager::TakeCashX2Offer() {
  if (cashX2Taken_) return false;
  cashX2Taken_ = true;
  if (UI_Manager* hud = UI_Manager::instance.Get())
    if (platform::SceneObject* offer = hud->doubleRewardButton.Get()) offer->SetActive(false);
  return true;
}

void GameManager::TakeOff() {
  if (SimpleAirPlaneController* jet = playerJet.Get())
    jet->airplaneState = SimpleAirPlaneController::AirplaneState::Takeoff;
}

}  // namespace game

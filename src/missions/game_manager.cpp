#include "missions/game_manager.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

#include "flight/simple_air_plane_controller.h"
#include "hud/ui_manager.h"

namespace game {

void GameManager::OnCreate() {
  if (instance && instance.Get() != this) {
    platform::Destroy(Owner());
    return;
  }
  instance = this;
}

void GameManager::OnDestroyed() {
  if (instance.Get() == this) instance.Reset();
}

void GameManager::LevelFailedSequence() {
  if (radialBlur) radialBlur->grayAmount = 1;
  platform::Time::SetTimeScale(0.7f);
  platform::Time::SetFixedDeltaTime(0.02f * 0.2f * platform::Time::TimeScale());
  if (UI_Manager::instance) UI_Manager::instance->LevelFailedUI();
  if (SimpleAirPlaneController* jet = playerJet.Get()) {
    if (jet->completeCam) jet->completeCam->Owner().SetActive(true);
    if (jet->jetCam) jet->jetCam->Owner().SetActive(false);
  }
}

}  // namespace game

namespace game {

// Filled in by the level-session work.
void GameManager::OnStart() {}
void GameManager::OnFrame() {}
void GameManager::LevelCompleteSequence() {}
void GameManager::CheckComplete() {}
void GameManager::ShowRewardedCashX2() {}
void GameManager::TakeOff() {}

}  // namespace game

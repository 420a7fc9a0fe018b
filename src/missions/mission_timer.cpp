#include "missions/mission_timer.h"

#include "platform/core/log.h"
#include "platform/core/time.h"

#include "hud/ui_manager.h"
#include "missions/countdown.h"
#include "missions/game_manager.h"

namespace game {

void MissionTimer::OnStart() {
  if (UI_Manager::instance) timerText = UI_Manager::instance->timerText;
  StartSequence(RunCountdown(*this, missionDuration));
}

void MissionTimer::UpdateTimerDisplay(float time) {
  if (timerText) timerText->text = TimerText(time);
}

void MissionTimer::MissionFailed() {
  GameManager* session = GameManager::instance.Get();
  // As for a timed mission: the countdown's end after completion changes nothing.
  if (session && session->IsLevelComplete()) {
    platform::log::Info("level already complete; the countdown's end is ignored");
    return;
  }
  platform::log::Info("Time's ---UP----!");
  if (session) session->LevelFailedSequence();
  // Only the time scale: the physics step stays as the failure set it.
  platform::Time::SetTimeScale(0.2f);
  if (timerText) timerText->text = "Tim Up";
  platform::log::Info("Mission Failed!");
}

}  // namespace game

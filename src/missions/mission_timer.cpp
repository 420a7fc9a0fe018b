/*
 * Runs a countdown apart from the mission's own, showing it in the HUD's timer text and failing
 * the level at zero; RunCountdown drives it by calling back into the methods here.
 */
#include "missions/mission_timer.h"

#include "platform/core/log.h"
#include "platform/core/time.h"

#include "hud/ui_manager.h"
#include "missions/countdown.h"
#include "missions/game_manager.h"
#include "missions/mission.h"

namespace game {

void MissionTimer::OnStart() {
  if (UI_Manager::instance) timerText = UI_Manager::instance->timerText;
  StartSequence(RunCountdown(*this, missionDuration));
}

void MissionTimer::UpdateTimerDisplay(float time) {
  if (timerText) timerText->text = TimerText(time);
}

// Follows the active mission's briefing; with no session, level object or Mission nothing holds
// the timer and it counts at once.
bool MissionTimer::CountdownHeld() const {
  GameManager* session = GameManager::instance.Get();
  const Mission* mission =
      session && session->theLevel ? session->theLevel->GetComponent<Mission>() : nullptr;
  return mission && mission->BriefingUp();
}

void MissionTimer::MissionFailed() {
  // Only the time scale: the physics step stays as the failure set it.
  FailOnTimeUp(timerText.Get(), false);
}

}  // namespace game

#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace game {

// A stand-alone countdown: starts on its own first frame on the HUD's timer label and fails the
// level when it runs out, like a timed mission.
class MissionTimer : public platform::Component {
 public:
  float missionDuration = 300;  // seconds
  platform::Ref<platform::ui::Text> timerText;
  bool stopTimer = false;

  void StopMissionTimer() { stopTimer = true; }
  void ResumeMissionTimer() { stopTimer = false; }
  void UpdateTimerDisplay(float time);
  void MissionFailed();
  // Waits, like a mission's own countdown, while the running mission's briefing is up.
  bool CountdownHeld() const;

 protected:
  void OnStart() override;
};

}  // namespace game

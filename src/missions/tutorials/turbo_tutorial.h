#pragma once

#include "missions/tutorials/tutorial_lesson.h"

namespace game {

// Teaches the throttle and the turbo: ends once the player has lit the turbo.
class TurboTutorial : public TutorialLesson {
 protected:
  void OnFrame() override;
  void OnDisable() override { RestoreHud(); }
};

}  // namespace game

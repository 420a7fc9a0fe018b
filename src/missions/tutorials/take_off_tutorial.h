#pragma once

#include "missions/tutorials/tutorial_lesson.h"

namespace game {

// Teaches the take-off: ends at 90 m of altitude and hands over to the landing-gear lesson.
class TakeOffTutorial : public TutorialLesson {
 protected:
  void OnFrame() override;
  void OnDisable() override { RestoreHud(); }
};

}  // namespace game

#pragma once

#include "missions/tutorials/tutorial_lesson.h"

namespace game {

// Teaches the throttle: ends once the jet is fast enough (or, slowing down, inside the landing band).
class SpeedTutorial : public TutorialLesson {
 public:
  bool isSpeedDown = false;  // the lesson asks to slow down rather than speed up

 protected:
  void OnFrame() override;
  void OnDisable() override { RestoreHud(); }
};

}  // namespace game

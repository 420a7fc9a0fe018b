#pragma once

#include "missions/tutorials/tutorial_lesson.h"

namespace game {

// Teaches the pitch: ends once the jet has climbed a little above the height it had when the lesson
// began, which only a pulled-up nose does.
class PitchTutorial : public TutorialLesson {
 protected:
  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override { RestoreHud(); }

 private:
  bool measuring_ = false;
  float startHeight_ = 0;
};

}  // namespace game

#pragma once

#include "missions/tutorials/tutorial_lesson.h"

namespace game {

// Teaches the bank and turn: ends once the jet's heading is well away from the one it had when the
// lesson began, whichever way it turned.
class TurnTutorial : public TutorialLesson {
 protected:
  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override { RestoreHud(); }

 private:
  bool measuring_ = false;
  float startHeading_ = 0;  // degrees
};

}  // namespace game

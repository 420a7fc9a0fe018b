#pragma once

#include "missions/tutorials/tutorial_lesson.h"

namespace game {

// Teaches the gear toggle: ends once the HUD gear toggle is where the lesson asks, and closes the
// tutorial panel holder unless a further lesson follows it.
class LandingGearTutorial : public TutorialLesson {
 public:
  bool isGearDown = false;  // the lesson asks to lower rather than raise the gear
  bool closesPanel = true;  // false when the lesson hands over to another (its disable lists)

 protected:
  void OnFrame() override;
  void OnDisable() override { RestoreHud(); }
};

}  // namespace game

#pragma once

#include "missions/tutorials/tutorial_lesson.h"

namespace game {

// The last landing lesson: follow the approach lights down onto the strip. Ends once the jet is on
// its wheels, and closes the tutorial panel holder.
class ApproachTutorial : public TutorialLesson {
 protected:
  void OnFrame() override;
  void OnDisable() override { RestoreHud(); }
};

}  // namespace game

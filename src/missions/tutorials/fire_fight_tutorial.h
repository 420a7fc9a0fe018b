#pragma once

#include "missions/tutorials/tutorial_lesson.h"

namespace game {

// Teaches the water drop. It never ends by itself: the HUD's spray button closes the tutorial panel.
// Switching it off leaves the HUD as it is.
class FireFightTutorial : public TutorialLesson {};

}  // namespace game

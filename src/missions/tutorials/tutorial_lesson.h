#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

class SimpleAirPlaneController;

// What every lesson shares: the HUD objects it shows and hides when it is switched on and off. A
// lesson is its own scene object: active while it is being taught, deactivated once its goal is met.
class TutorialLesson : public platform::Component {
 public:
  using Objects = std::vector<platform::Ref<platform::SceneObject>>;

  Objects toTurnOn_Enable;
  Objects toTurnoff_Enable;
  Objects toTurnOn_Disable;
  Objects toTurnoff_Disable;
  // A lesson taught while the pilot steers (pitch, turn): its box leaves tilt steering by mouse
  // captured. Lessons that point at an on-screen control free the mouse for it.
  bool keepsMouseSteering = false;

 protected:
  TutorialLesson() = default;  // only the lessons themselves are placed in scenes

  void OnEnable() override;
  // Runs the disable lists; lessons that leave the HUD as it is on the way out skip this.
  void RestoreHud();
  // Ends the lesson: its object goes inactive.
  void Finish();
  // Ends a lesson that nothing follows, and hides the HUD's lesson overlay with it, so no empty
  // overlay is left up for the rest of the level.
  void FinishLast();
  // The player's jet of the level session, or nullptr.
  static SimpleAirPlaneController* PlayerJet();
};

}  // namespace game

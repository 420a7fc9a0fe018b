#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

// The level's registry of lesson objects; scene-data bindings switch single lessons on through it.
// One per load of the gameplay scene.
class TutorialManager : public platform::Component {
 public:
  static inline platform::Ref<TutorialManager> instance;

  std::vector<platform::Ref<platform::SceneObject>> tutorials;
  platform::Ref<platform::SceneObject> speedTutorial;
  platform::Ref<platform::SceneObject> takeOffTutorial;
  platform::Ref<platform::SceneObject> landingGearTutorial;
  platform::Ref<platform::SceneObject> fireFightTutorial;
  platform::Ref<platform::SceneObject> speedDownTutorial;
  platform::Ref<platform::SceneObject> landingGearDownTutorial;

  void SpeedTutorial() { Show(speedTutorial); }
  void TakeOffTutorial() { Show(takeOffTutorial); }
  void FireFightTutorial() { Show(fireFightTutorial); }
  void SpeedDownTutorial() { Show(speedDownTutorial); }
  void LandingGearDownTutorial() { Show(landingGearDownTutorial); }
  void TutorialEnds() {}
  // True while lessons are up and every one of them is taught with the stick (no on-screen control
  // to reach), so the mouse may stay captured for steering under their boxes.
  bool ShownLessonsKeepMouseSteering() const;

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  // A reference that resolves to no object is ignored, so an unassigned lesson is harmless. It
  // does not deactivate other lessons, so several can be active at once.
  static void Show(const platform::Ref<platform::SceneObject>& lesson);
};

}  // namespace game

#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

// One chapter of the gameplay scene: shows the selected level's mission object and starts it.
class Chapter : public platform::Component {
 public:
  int selectedMission = 0;
  std::vector<platform::Ref<platform::SceneObject>> missions;  // one per level, in level order
  platform::Ref<platform::SceneObject> specialMission;

  // Runs the scene-start step now if it has not run. It first makes the session, the HUD and the
  // mission manager run theirs, since the mission start needs the jet and overrides the HUD.
  void EnsureStarted();
  bool Started() const { return started_; }

 protected:
  void OnStart() override;

 private:
  bool started_ = false;
};

}  // namespace game

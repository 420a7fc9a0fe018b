#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

namespace game {

// Shows the selected chapter's content of the gameplay scene: one object per chapter, in chapter
// order, each carrying a Chapter.
class MissionManager : public platform::Component {
 public:
  int selectedChapter = 0;
  std::vector<platform::Ref<platform::SceneObject>> chapters;

  // Runs the scene-start step now if it has not run (after the session's and the HUD's).
  void EnsureStarted();
  bool Started() const { return started_; }

 protected:
  void OnStart() override;

 private:
  bool started_ = false;
};

}  // namespace game

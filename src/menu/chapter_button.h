#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"

#include "state/save/game_data.h"

namespace game {

class LevelButton;

// One chapter page of the level selection: the chapter's lock and one button per level.
class ChapterButton : public platform::Component {
 public:
  std::vector<platform::Ref<LevelButton>> levelButtons;  // button i shows saved level i
  platform::Ref<platform::SceneObject> lockSprite;

  void SetupChapter(const ChapterData& chapter);
};

}  // namespace game

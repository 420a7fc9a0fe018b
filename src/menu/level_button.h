#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

#include "state/save/game_data.h"

namespace game {

// One level's button on a chapter page: lock, earned stars and the cash it pays. A tap on an unlocked
// level selects it and opens the hangar.
class LevelButton : public platform::Component {
 public:
  std::vector<platform::Ref<platform::SceneObject>> stars;
  platform::Ref<platform::SceneObject> lockSprite;
  platform::Ref<platform::ui::Text> missionRewardText;
  int levelScore = 0;
  platform::Ref<platform::ui::Button> btn;
  int levelIndex = 0;
  int thisChapterIndex = 0;

  void SetupLevelButton(const LevelData& lvl);
  void OnButtonClick();

 protected:
  void OnCreate() override;
  void OnDestroyed() override;

 private:
  platform::Event<>::Token clickToken_ = 0;
};

}  // namespace game

#pragma once

#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"

#include "menu/base_panel.h"
#include "state/runtime_resources.h"

namespace game {

class ChapterButton;

// The level selection panel: one page per chapter on a swipe strip; paging selects the chapter,
// tapping a level selects it and opens the hangar.
class LevelSelection : public BasePanel {
 public:
  static inline platform::Ref<LevelSelection> instance;

  platform::Ref<BasePanel> jetSelection;               // the hangar, pushed when a level is tapped
  LevelInfo levelInfo;                                 // the level last prepared or tapped
  std::vector<platform::Ref<ChapterButton>> chapters;  // page i shows saved chapter i
  platform::Ref<platform::ui::Button> backButton;      // closes the panel (the panel stack's back)

  void Open() override;
  // Makes page `chapterIndex` (1-based) the selected chapter and refreshes it.
  void ChangeChapter(int chapterIndex);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnDestroyed() override;

 private:
  platform::Event<int>::Token pageToken_ = 0;
  platform::Event<>::Token backToken_ = 0;
};

}  // namespace game

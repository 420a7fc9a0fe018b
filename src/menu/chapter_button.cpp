#include "menu/chapter_button.h"

#include "menu/level_button.h"

namespace game {

void ChapterButton::SetupChapter(const ChapterData& chapter) {
  if (auto* lock = lockSprite.Get()) lock->SetActive(!chapter.c_unlocked);
  if (!chapter.c_levels) return;
  const auto& levels = *chapter.c_levels;
  // A save with more levels than the page has buttons (or fewer) shows what both have.
  for (std::size_t i = 0; i < levels.size() && i < levelButtons.size(); ++i)
    if (LevelButton* button = levelButtons[i].Get(); button && levels[i])
      button->SetupLevelButton(*levels[i]);
}

}  // namespace game

#include "menu/level_button.h"

#include <string>

#include "platform/core/log.h"

#include "menu/level_selection.h"
#include "menu/menu_pannel.h"
#include "state/data_handler.h"
#include "state/runtime_resources.h"

namespace game {

namespace {

const LevelInfo* CatalogueLevel(int chapter, int level) {
  const RuntimeResources* catalogue = RuntimeResources::Instance();
  return catalogue ? catalogue->Level(chapter, level) : nullptr;
}

}  // namespace

void LevelButton::OnCreate() {
  btn = Owner().GetComponent<platform::ui::Button>();
  if (auto* b = btn.Get()) {
    // The button may outlive this component; the listener then does nothing.
    platform::Ref<LevelButton> self(this);
    clickToken_ = b->onClick.AddListener([self] {
      if (auto* s = self.Get()) s->OnButtonClick();
    });
  }
}

void LevelButton::OnDestroyed() {
  if (auto* b = btn.Get()) b->onClick.RemoveListener(clickToken_);
}

void LevelButton::SetupLevelButton(const LevelData& lvl) {
  if (auto* lock = lockSprite.Get()) lock->SetActive(!lvl.l_unlocked);
  if (auto* b = btn.Get()) b->interactable = lvl.l_unlocked;

  const LevelInfo* info = CatalogueLevel(thisChapterIndex, levelIndex);
  // A catalogue that did not load has said so in its own error line; eighteen more add nothing.
  if (!info) {
    if (RuntimeResources::Instance())
      platform::log::Error("LevelButton " + Owner().Path() + ": the catalogue has no level " +
                           std::to_string(levelIndex) + " in chapter " + std::to_string(thisChapterIndex));
  } else {
    if (auto* panel = LevelSelection::instance.Get()) panel->levelInfo = *info;
    levelScore = info->earnedCash;
  }
  if (auto* text = missionRewardText.Get()) text->text = std::to_string(levelScore);

  for (auto& star : stars)
    if (auto* s = star.Get()) s->SetActive(false);
  for (int i = 0; i < lvl.stars && i < static_cast<int>(stars.size()); ++i)
    if (auto* s = stars[static_cast<std::size_t>(i)].Get()) s->SetActive(true);
}

void LevelButton::OnButtonClick() {
  LevelSelection* panel = LevelSelection::instance.Get();
  DataHandler* handler = DataHandler::instance.Get();
  const LevelInfo* info = CatalogueLevel(thisChapterIndex, levelIndex);
  if (!RuntimeResources::Instance()) return;  // no catalogue: no level to open (already reported)
  if (!panel || !handler || !handler->data || !info) {
    platform::log::Error("LevelButton " + Owner().Path() + ": no level selection, save or catalogue level");
    return;
  }
  panel->levelInfo = *info;
  handler->data->selectedLevelIndex = levelIndex;
  // The tapped button names its own chapter too: the page the strip shows can differ from the last
  // page event (it opens on page 1, and the page bar jumps without one), and the hangar already
  // filters by this button's level.
  handler->data->selectedChapterIndex = thisChapterIndex;
  if (auto* stack = MenuPannel::instance.Get())
    stack->AddQueue(panel->jetSelection);
  else
    platform::log::Error("LevelButton " + Owner().Path() + ": no MenuPannel to open the hangar");
}

}  // namespace game

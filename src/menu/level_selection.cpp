#include "menu/level_selection.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/single_instance.h"
#include "platform/core/world.h"

#include "menu/chapter_button.h"
#include "menu/menu_pannel.h"
#include "menu/swipe_controller.h"
#include "state/data_handler.h"

namespace game {

namespace {

std::shared_ptr<ChapterData> SavedChapter(int index) {
  DataHandler* handler = DataHandler::instance.Get();
  if (!handler || !handler->data || !handler->data->chapters || index < 0) return nullptr;
  const auto& saved = *handler->data->chapters;
  return static_cast<std::size_t>(index) < saved.size() ? saved[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

void LevelSelection::OnCreate() {
  if (!platform::ClaimInstance(instance, this)) return;
}

void LevelSelection::OnDestroyed() {
  if (auto* b = backButton.Get()) b->onClick.RemoveListener(backToken_);
  platform::ReleaseInstance(instance, this);
}

void LevelSelection::OnEnable() {
  // The event is class-wide: a panel that died without being disabled must not be called.
  platform::Ref<LevelSelection> self(this);
  pageToken_ = SwipeController::OnPageChanged.Subscribe([self](int page) {
    if (auto* s = self.Get()) s->ChangeChapter(page);
  });
}

void LevelSelection::OnDisable() {
  SwipeController::OnPageChanged.Unsubscribe(pageToken_);
  pageToken_ = 0;
}

void LevelSelection::OnStart() {
  BasePanel::OnStart();
  // The panel stack lives outside this panel's template, so its back button is connected here.
  if (auto* b = backButton.Get())
    backToken_ = b->onClick.AddListener([] {
      if (auto* stack = MenuPannel::instance.Get()) stack->RemoveQueue();
    });
  for (std::size_t i = 0; i < chapters.size(); ++i) {
    ChapterButton* page = chapters[i].Get();
    auto saved = SavedChapter(static_cast<int>(i));
    if (page && saved) page->SetupChapter(*saved);
  }
}

void LevelSelection::Open() {
  BasePanel::Open();
  if (DataHandler* handler = DataHandler::instance.Get()) handler->comingFromLevels = true;
}

void LevelSelection::ChangeChapter(int chapterIndex) {
  const int index = chapterIndex - 1;
  platform::log::Info(std::to_string(index));
  auto saved = SavedChapter(index);
  // A page the save does not have must not become the chapter the play button starts.
  if (!saved) {
    platform::log::Error("LevelSelection: the save has no chapter " + std::to_string(index));
    return;
  }
  // A locked chapter's page is only looked at: Play must not start one of its levels.
  if (saved->c_unlocked) DataHandler::instance->data->selectedChapterIndex = index;
  if (index < static_cast<int>(chapters.size()))
    if (ChapterButton* page = chapters[static_cast<std::size_t>(index)].Get()) page->SetupChapter(*saved);
}

}  // namespace game

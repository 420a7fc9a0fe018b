#include "missions/mission_manager.h"

#include <string>

#include "platform/core/log.h"

#include "missions/chapter.h"
#include "missions/session_start.h"
#include "state/data_handler.h"

namespace game {

void MissionManager::OnStart() {
  EnsureStarted();
}

void MissionManager::EnsureStarted() {
  if (started_) return;
  started_ = true;
  EnsureSessionAndHudStarted();
  if (DataHandler* data = DataHandler::instance.Get()) selectedChapter = data->SelectedChapterIndex();
  for (const auto& chapter : chapters)
    if (chapter) chapter->SetActive(false);
  const auto index = static_cast<std::size_t>(selectedChapter);
  if (selectedChapter < 0 || index >= chapters.size() || !chapters[index]) {
    platform::log::Error("MissionManager: no chapter object for the selected chapter " +
                         std::to_string(selectedChapter) + " among " + std::to_string(chapters.size()));
    return;
  }
  chapters[index]->SetActive(true);
  // Switched on during this first frame, the chapter would start only in the next one: start it now,
  // so the mission is set up in the same frame as the session and the HUD.
  if (Chapter* chapter = chapters[index]->GetComponent<Chapter>()) chapter->EnsureStarted();
}

}  // namespace game

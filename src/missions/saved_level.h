#pragma once

#include <memory>

#include "state/save/game_data.h"

namespace game {

// The saved chapter at an index, or nullptr when the index or the record is missing.
inline ChapterData* SavedChapter(GameData* data, int chapter) {
  if (!data || !data->chapters || chapter < 0 || static_cast<std::size_t>(chapter) >= data->chapters->size())
    return nullptr;
  return (*data->chapters)[static_cast<std::size_t>(chapter)].get();
}

// Number of levels the saved chapter holds (0 when there is none).
inline int SavedLevelCount(const ChapterData* chapter) {
  return chapter && chapter->c_levels ? static_cast<int>(chapter->c_levels->size()) : 0;
}

// The saved level at an index of a chapter, or nullptr when missing.
inline LevelData* SavedLevel(ChapterData* chapter, int level) {
  if (level < 0 || level >= SavedLevelCount(chapter)) return nullptr;
  return (*chapter->c_levels)[static_cast<std::size_t>(level)].get();
}

inline LevelData* SavedLevel(GameData* data, int chapter, int level) {
  return SavedLevel(SavedChapter(data, chapter), level);
}

}  // namespace game

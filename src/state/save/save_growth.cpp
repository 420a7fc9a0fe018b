/*
 * Extends a stored save tree with the chapters, levels and jets that only the starting tree has.
 * Entries are matched by position alone, and the missing tail of each list is appended as deep
 * copies. Chapters and levels go in order, because an added one looks at its predecessor to decide
 * whether it opens.
 */
#include "state/save/save_growth.h"

#include <memory>

namespace game {

namespace {

std::shared_ptr<LevelData> CopyLevel(const std::shared_ptr<LevelData>& l) {
  return l ? std::make_shared<LevelData>(*l) : nullptr;
}

// Copying a chapter copies its level pointers, so each level is then replaced by a copy of its
// own; otherwise both trees would share them.
std::shared_ptr<ChapterData> CopyChapter(const std::shared_ptr<ChapterData>& c) {
  if (!c) return nullptr;
  auto copy = std::make_shared<ChapterData>(*c);
  if (copy->c_levels)
    for (auto& l : *copy->c_levels)
      l = CopyLevel(l);
  return copy;
}

bool Cleared(const std::shared_ptr<ChapterData>& c) {
  return c && c->c_cleared;
}

bool Cleared(const std::shared_ptr<LevelData>& l) {
  return l && l->l_cleared;
}

}  // namespace

SaveGrowth GrowToStartingTree(GameData& stored, const GameData& starting) {
  SaveGrowth grown;
  if (starting.chapters) {
    if (!stored.chapters) stored.chapters.emplace();
    auto& have = *stored.chapters;
    const auto& want = *starting.chapters;
    for (std::size_t c = 0; c < want.size(); ++c) {
      if (c >= have.size()) {
        have.push_back(CopyChapter(want[c]));
        ++grown.chapters;
        // The predecessor may itself be new. With 3 stored chapters and 5 wanted, index 3 looks at
        // a stored chapter and index 4 at the one just added.
        if (have.back() && c > 0 && Cleared(have[c - 1])) have.back()->c_unlocked = true;
        continue;
      }
      // A chapter the save has: only levels it lacks are added behind its own.
      ChapterData* chapter = have[c].get();
      // An empty slot in the stored tree stays empty.
      if (!chapter || !want[c] || !want[c]->c_levels) continue;
      if (!chapter->c_levels) chapter->c_levels.emplace();
      auto& levels = *chapter->c_levels;
      const auto& wantLevels = *want[c]->c_levels;
      for (std::size_t l = levels.size(); l < wantLevels.size(); ++l) {
        levels.push_back(CopyLevel(wantLevels[l]));
        ++grown.levels;
        if (levels.back() && l > 0 && Cleared(levels[l - 1])) levels.back()->l_unlocked = true;
      }
    }
  }
  if (starting.jets) {
    if (!stored.jets) stored.jets.emplace();
    for (std::size_t j = stored.jets->size(); j < starting.jets->size(); ++j) {
      const auto& jet = (*starting.jets)[j];
      // A null jet is still appended, which keeps later jets at their positions.
      stored.jets->push_back(jet ? std::make_shared<JetData>(*jet) : nullptr);
      ++grown.jets;
    }
  }
  return grown;
}

}  // namespace game

#pragma once

#include "state/save/game_data.h"

namespace game {

// What GrowToStartingTree added to a stored tree.
struct SaveGrowth {
  int chapters = 0;  // chapter records appended
  int levels = 0;    // level records appended to chapters the save already had
  int jets = 0;      // jet records appended
  bool Grew() const { return chapters + levels + jets > 0; }
};

// A save written by an older build has fewer chapters, levels or jets than the game now ships. This
// appends, from the starting tree, every chapter, level and jet the stored tree lacks (by position,
// in order), and changes nothing the stored tree already holds. An added chapter opens when the one
// before it is cleared (the rule a level completion applies, which could not run for it), and an
// added level opens when the one before it is cleared; otherwise they are as the starting tree has them.
// Records are copied, never shared with `starting`.
SaveGrowth GrowToStartingTree(GameData& stored, const GameData& starting);

}  // namespace game

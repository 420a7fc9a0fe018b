/*
 * Copies, compares and searches the save tree, whose records hang together by shared pointers.
 * Cloner walks the tree and gives each record one copy, keeping shared records shared. The Same
 * overloads compare two trees by value, going down through pointers and arrays. Both walks list
 * members by hand, so a new field must be added to Same, and a new record pointer or array to
 * Inner as well.
 */
#include "state/save/game_data.h"

#include <bit>
#include <cmath>
#include <unordered_map>

namespace game {
namespace {

// Copies records once each, so that a record reached twice is one record in the copy as well.
class Cloner {
 public:
  // Returns the copy already made for this address, or makes one. If selectedJet points at the
  // record in jets[2], the clone's selectedJet points at the clone's jets[2]. The cast relies on
  // an address standing for one record type.
  template <class T>
  std::shared_ptr<T> Record(const std::shared_ptr<T>& from) {
    if (!from) return nullptr;
    auto it = copies_.find(from.get());
    if (it != copies_.end()) return std::static_pointer_cast<T>(it->second);
    auto to = std::make_shared<T>(*from);
    // Noted before going down into the record, so a path leading back to it finds this copy and
    // does not recurse again.
    copies_.emplace(from.get(), to);
    Inner(*to);
    return to;
  }

  // The array already belongs to the copy, so its elements are replaced in place. An absent array
  // stays absent and null elements stay null.
  template <class T>
  void Array(RecordArray<T>& a) {
    if (!a) return;
    for (auto& e : *a)
      e = Record(e);
  }

  // On entry d still shares its records with the source; each line replaces one link with a copy.
  void Inner(GameData& d) {
    d.player = Record(d.player);
    Array(d.jets);
    d.selectedJet = Record(d.selectedJet);
    Array(d.chapters);
    d.settings = Record(d.settings);
  }
  void Inner(PlayerData& p) {
    p.playerLevel = Record(p.playerLevel);
    Array(p.characters);
  }
  void Inner(ChapterData& c) { Array(c.c_levels); }
  // Record calls Inner for whatever type it copies, so records with no links to follow need an
  // empty overload.
  void Inner(LevelSystem&) {}
  void Inner(Character&) {}
  void Inner(JetData&) {}
  void Inner(LevelData&) {}
  void Inner(GameSettings&) {}

 private:
  std::unordered_map<const void*, std::shared_ptr<void>> copies_;
};

// Compares bits, so 0.0f and -0.0f differ although == calls them equal. Two NaNs count as the same
// whatever their bits, where == would make a tree holding one differ from itself.
bool Same(float a, float b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool Same(const FloatArray& a, const FloatArray& b) {
  // An absent array differs from an empty one.
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (a->size() != b->size()) return false;
  for (std::size_t i = 0; i < a->size(); ++i)
    if (!Same((*a)[i], (*b)[i])) return false;
  return true;
}

bool Same(const LevelSystem& a, const LevelSystem& b) {
  return a.level == b.level && a.experience == b.experience &&
         SaveRecordAccess::ExperienceToNextLevel(a) == SaveRecordAccess::ExperienceToNextLevel(b);
}
bool Same(const Character& a, const Character& b) {
  return a.name == b.name && a.bought == b.bought && a.price == b.price && Same(a.fakeStats, b.fakeStats);
}
bool Same(const JetData& a, const JetData& b) {
  return a.ID == b.ID && a.jetName == b.jetName && a.unlocked == b.unlocked && a.bought == b.bought &&
         a.jetNumber == b.jetNumber;
}
bool Same(const LevelData& a, const LevelData& b) {
  return a.l_name == b.l_name && a.l_id == b.l_id && a.l_unlocked == b.l_unlocked &&
         a.l_cleared == b.l_cleared && a.stars == b.stars && a.l_stars == b.l_stars;
}
bool Same(const GameSettings& a, const GameSettings& b) {
  return a.quality == b.quality && a.fps == b.fps && a.music == b.music && a.sfx == b.sfx;
}

// Declared ahead because the templates below call them, while their own definitions need those
// templates.
bool Same(const ChapterData& a, const ChapterData& b);
bool Same(const PlayerData& a, const PlayerData& b);

// Two nulls are equal, and a null differs from a record. The same pointer on both sides skips the
// deep comparison.
template <class T>
bool Same(const std::shared_ptr<T>& a, const std::shared_ptr<T>& b) {
  if (!a || !b) return !a && !b;
  return a == b || Same(*a, *b);
}
template <class T>
bool Same(const RecordArray<T>& a, const RecordArray<T>& b) {
  if (a.has_value() != b.has_value()) return false;
  if (!a) return true;
  if (a->size() != b->size()) return false;
  for (std::size_t i = 0; i < a->size(); ++i)
    if (!Same((*a)[i], (*b)[i])) return false;
  return true;
}

bool Same(const ChapterData& a, const ChapterData& b) {
  return a.c_chapterName == b.c_chapterName && a.c_id == b.c_id && a.c_sceneName == b.c_sceneName &&
         a.c_unlocked == b.c_unlocked && a.c_cleared == b.c_cleared && a.c_init == b.c_init &&
         a.c_cash == b.c_cash && a.c_lastSelected == b.c_lastSelected && Same(a.c_levels, b.c_levels);
}
bool Same(const PlayerData& a, const PlayerData& b) {
  return a.playerName == b.playerName && a.playerData == b.playerData && Same(a.playerLevel, b.playerLevel) &&
         Same(a.characters, b.characters) && Same(a.player_xp, b.player_xp);
}

}  // namespace

// Null entries and jets without a name are passed over. The result is the tree's own record, so
// changes made through it change the tree.
std::shared_ptr<JetData> GameData::GetJetByID(const std::string& id) const {
  if (!jets) return nullptr;
  for (const auto& jet : *jets)
    if (jet && jet->jetName && *jet->jetName == id) return jet;
  return nullptr;
}

std::shared_ptr<GameData> CloneGameData(const GameData& data) {
  // This copy still shares its records with the source until Inner replaces them.
  auto copy = std::make_shared<GameData>(data);
  Cloner().Inner(*copy);
  return copy;
}

// Looks for the same object, not equal values: a selected jet that merely equals jets[0] gives no
// index.
std::optional<std::size_t> SelectedJetSharedIndex(const GameData& data) {
  if (!data.selectedJet || !data.jets) return std::nullopt;
  for (std::size_t i = 0; i < data.jets->size(); ++i)
    if ((*data.jets)[i] == data.selectedJet) return i;
  return std::nullopt;
}

// Values alone decide. Whether selectedJet is shared with an entry of jets plays no part, so two
// trees can match here and still differ in SelectedJetSharedIndex.
bool SameValues(const GameData& a, const GameData& b) {
  return Same(a.version, b.version) && a.wheelPrizes == b.wheelPrizes &&
         a.selectedJetIndex == b.selectedJetIndex && a.selectedLevelIndex == b.selectedLevelIndex &&
         a.selectedChapterIndex == b.selectedChapterIndex && a.gameInit == b.gameInit &&
         a.musicOn == b.musicOn && a.soundOn == b.soundOn && a.isGyro == b.isGyro &&
         Same(a.player, b.player) && Same(a.jets, b.jets) && Same(a.selectedJet, b.selectedJet) &&
         Same(a.chapters, b.chapters) && Same(a.settings, b.settings) &&
         a.currentRewardIndex == b.currentRewardIndex && a.currentwheelPrize == b.currentwheelPrize;
}

bool SameValues(const JetData& a, const JetData& b) {
  return Same(a, b);
}

}  // namespace game

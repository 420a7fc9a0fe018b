#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "state/save/string_int_dictionary.h"

// The saved record tree: everything the player has earned, bought and chosen. Field names, order,
// types and constructor defaults are those of the save file, which stores the fields in this order.
//
// Representation of "none", which the save file can hold for every reference-typed field:
// - a record field or an element of a record array is a std::shared_ptr, null for none; two fields
//   holding the same pointer are one record (the selected jet and its entry in `jets`);
// - a string field is a NullableString, nullopt for none (distinct from the empty string);
// - an array field is a std::optional of a vector, nullopt for none (distinct from an empty array);
// - the wallet is a std::optional<StringIntDictionary>, nullopt for none.
namespace game {

using NullableString = std::optional<std::string>;
using IntArray = std::optional<std::vector<std::int32_t>>;
using FloatArray = std::optional<std::vector<float>>;
template <class T>
using RecordArray = std::optional<std::vector<std::shared_ptr<T>>>;

class LevelSystem {
 public:
  std::int32_t level = 0;
  std::int32_t experience = 0;

 private:
  friend struct SaveRecordAccess;
  std::int32_t experienceToNextLevel = 0;
};

struct Character {
  NullableString name;
  bool bought = false;
  std::int32_t price = 0;
  FloatArray fakeStats;
};

struct PlayerData {
  NullableString playerName;
  std::optional<StringIntDictionary> playerData =
      StringIntDictionary{{"cash", 4000}, {"gold", 10}, {"spins", 1}};
  std::shared_ptr<LevelSystem> playerLevel;
  RecordArray<Character> characters;
  float player_xp = 400.0f;
};

struct JetData {
  NullableString ID;
  NullableString jetName;
  bool unlocked = false;
  bool bought = false;
  std::int32_t jetNumber = 0;
};

struct LevelData {
  NullableString l_name;
  std::int32_t l_id = 0;
  bool l_unlocked = false;
  bool l_cleared = false;
  std::int32_t stars = 0;
  IntArray l_stars = std::vector<std::int32_t>{0, 0, 0};
};

struct ChapterData {
  NullableString c_chapterName;
  std::int32_t c_id = 0;
  NullableString c_sceneName;
  bool c_unlocked = false;
  bool c_cleared = false;
  bool c_init = false;
  std::int32_t c_cash = 0;
  std::int32_t c_lastSelected = 0;
  RecordArray<LevelData> c_levels;
};

struct GameSettings {
  std::int32_t quality = 0;
  std::int32_t fps = 60;
  bool music = true;
  bool sfx = true;
};

struct GameData {
  float version = 0.0f;
  IntArray wheelPrizes;
  std::int32_t selectedJetIndex = 0;
  std::int32_t selectedLevelIndex = 0;
  std::int32_t selectedChapterIndex = 0;
  bool gameInit = false;
  bool musicOn = true;
  bool soundOn = false;
  bool isGyro = true;
  std::shared_ptr<PlayerData> player = std::make_shared<PlayerData>();
  RecordArray<JetData> jets;
  std::shared_ptr<JetData> selectedJet;
  RecordArray<ChapterData> chapters;
  std::shared_ptr<GameSettings> settings = std::make_shared<GameSettings>();
  std::int32_t currentRewardIndex = 0;
  std::int32_t currentwheelPrize = 0;

  // The first record of `jets`, in array order, whose jetName equals `id` exactly; null if none.
  std::shared_ptr<JetData> GetJetByID(const std::string& id) const;
};

// The save codecs reach the one private field through this; game code has no use for it.
struct SaveRecordAccess {
  static std::int32_t& ExperienceToNextLevel(LevelSystem& s) { return s.experienceToNextLevel; }
  static std::int32_t ExperienceToNextLevel(const LevelSystem& s) { return s.experienceToNextLevel; }
};

// Deep copy. Records shared inside `data` (the selected jet and its `jets` entry) are shared in the
// copy too, and nothing of the copy is shared with `data`.
std::shared_ptr<GameData> CloneGameData(const GameData& data);

// The index in `jets` of the record that `selectedJet` is, if it is one of them.
std::optional<std::size_t> SelectedJetSharedIndex(const GameData& data);

// Field-by-field equality of two trees, ignoring which records are shared. Floats compare by value,
// except that every NaN equals every NaN and 0 differs from -0, so a tree equals its own round trip.
bool SameValues(const GameData& a, const GameData& b);
bool SameValues(const JetData& a, const JetData& b);

}  // namespace game

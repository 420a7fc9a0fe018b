#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "state/save/record_fields.h"
#include "state/save/string_int_dictionary.h"

// The saved record tree: everything the player has earned, bought and chosen. Field names, order,
// types and constructor defaults are those of the save file, which stores the fields in this order.
// Each record's Fields() lists its stored fields once, in member order; every codec walks that list.
// To add a field: declare the member where it stands in the file and add its line to Fields().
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

  static constexpr auto Fields() {
    return save::RecordFields{
        "LevelSystem",
        save::Member("level", &LevelSystem::level),
        save::Member("experience", &LevelSystem::experience),
        save::Member("experienceToNextLevel", &LevelSystem::experienceToNextLevel),
    };
  }

 private:
  std::int32_t experienceToNextLevel = 0;
};

struct Character {
  NullableString name;
  bool bought = false;
  std::int32_t price = 0;
  FloatArray fakeStats;

  static constexpr auto Fields() {
    return save::RecordFields{
        "Character",
        save::Member("name", &Character::name),
        save::Member("bought", &Character::bought),
        save::Member("price", &Character::price),
        save::Member("fakeStats", &Character::fakeStats),
    };
  }
};

struct PlayerData {
  NullableString playerName;
  std::optional<StringIntDictionary> playerData =
      StringIntDictionary{{"cash", 4000}, {"gold", 10}, {"spins", 1}};
  std::shared_ptr<LevelSystem> playerLevel;
  RecordArray<Character> characters;
  float player_xp = 400.0f;

  static constexpr auto Fields() {
    return save::RecordFields{
        "PlayerData",
        save::Member("playerName", &PlayerData::playerName),
        save::Member("playerData", &PlayerData::playerData),
        save::Member("playerLevel", &PlayerData::playerLevel),
        save::Member("characters", &PlayerData::characters),
        save::Member("player_xp", &PlayerData::player_xp),
    };
  }
};

struct JetData {
  NullableString ID;
  NullableString jetName;
  bool unlocked = false;
  bool bought = false;
  std::int32_t jetNumber = 0;

  static constexpr auto Fields() {
    return save::RecordFields{
        "JetData",
        save::Member("ID", &JetData::ID),
        save::Member("jetName", &JetData::jetName),
        save::Member("unlocked", &JetData::unlocked),
        save::Member("bought", &JetData::bought),
        save::Member("jetNumber", &JetData::jetNumber),
    };
  }
};

struct LevelData {
  NullableString l_name;
  std::int32_t l_id = 0;
  bool l_unlocked = false;
  bool l_cleared = false;
#ifdef SKYLARK_SAVE_TEST_FIELD
  // Only in the test build that shows what adding a field takes: this member and its line below.
  NullableString l_bestPilot;
#endif
  std::int32_t stars = 0;
  IntArray l_stars = std::vector<std::int32_t>{0, 0, 0};

  static constexpr auto Fields() {
    return save::RecordFields{
        "LevelData",
        save::Member("l_name", &LevelData::l_name),
        save::Member("l_id", &LevelData::l_id),
        save::Member("l_unlocked", &LevelData::l_unlocked),
        save::Member("l_cleared", &LevelData::l_cleared),
#ifdef SKYLARK_SAVE_TEST_FIELD
        save::Member("l_bestPilot", &LevelData::l_bestPilot),
#endif
        save::Member("stars", &LevelData::stars),
        save::Member("l_stars", &LevelData::l_stars),
    };
  }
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

  static constexpr auto Fields() {
    return save::RecordFields{
        "ChapterData",
        save::Member("c_chapterName", &ChapterData::c_chapterName),
        save::Member("c_id", &ChapterData::c_id),
        save::Member("c_sceneName", &ChapterData::c_sceneName),
        save::Member("c_unlocked", &ChapterData::c_unlocked),
        save::Member("c_cleared", &ChapterData::c_cleared),
        save::Member("c_init", &ChapterData::c_init),
        save::Member("c_cash", &ChapterData::c_cash),
        save::Member("c_lastSelected", &ChapterData::c_lastSelected),
        save::Member("c_levels", &ChapterData::c_levels),
    };
  }
};

struct GameSettings {
  std::int32_t quality = 0;
  std::int32_t fps = 60;
  bool music = true;
  bool sfx = true;

  static constexpr auto Fields() {
    return save::RecordFields{
        "GameSettings",
        save::Member("quality", &GameSettings::quality),
        save::Member("fps", &GameSettings::fps),
        save::Member("music", &GameSettings::music),
        save::Member("sfx", &GameSettings::sfx),
    };
  }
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

  static constexpr auto Fields() {
    // The selected jet is the one record that may also stand in `jets`.
    return save::RecordFields{
        "GameData",
        save::Member("version", &GameData::version),
        save::Member("wheelPrizes", &GameData::wheelPrizes),
        save::Member("selectedJetIndex", &GameData::selectedJetIndex),
        save::Member("selectedLevelIndex", &GameData::selectedLevelIndex),
        save::Member("selectedChapterIndex", &GameData::selectedChapterIndex),
        save::Member("gameInit", &GameData::gameInit),
        save::Member("musicOn", &GameData::musicOn),
        save::Member("soundOn", &GameData::soundOn),
        save::Member("isGyro", &GameData::isGyro),
        save::Member("player", &GameData::player),
        save::Member("jets", &GameData::jets),
        save::SharedMember("selectedJet", &GameData::selectedJet),
        save::Member("chapters", &GameData::chapters),
        save::Member("settings", &GameData::settings),
        save::Member("currentRewardIndex", &GameData::currentRewardIndex),
        save::Member("currentwheelPrize", &GameData::currentwheelPrize),
    };
  }
};

// Every record class of the tree. A class's position here is its number in the codecs' tables, so a
// new class goes here as well as into nrbf::ClassId; a new field of an existing class does not.
using SaveRecordTypes =
    std::tuple<GameData, PlayerData, LevelSystem, Character, JetData, ChapterData, LevelData, GameSettings>;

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

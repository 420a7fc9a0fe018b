/*
 * Holds constant tables that describe, for each class in the save file, its names and its members
 * in order, with lookups over them. A class is found by ClassId through Schema or by its wire name
 * through FindClass, and WireTypeOf turns a member's slot into the type information of the format,
 * asking Schema for the name of a target class. The tables are compile-time constants, so the
 * references and pointers handed out stay valid for the whole run.
 */
#include "state/save/nrbf_format.h"

#include <array>

namespace game::nrbf {
namespace {

// Names and order follow struct GameData, odd capitals included. `target` matters only for Record
// and RecordArray; left out, it defaults to GameData, so forgetting it on such a slot would give a
// wrong class name without a compile error.
constexpr Member kGameData[] = {
    {"version", Slot::Single},
    {"wheelPrizes", Slot::IntArray},
    {"selectedJetIndex", Slot::Int32},
    {"selectedLevelIndex", Slot::Int32},
    {"selectedChapterIndex", Slot::Int32},
    {"gameInit", Slot::Bool},
    {"musicOn", Slot::Bool},
    {"soundOn", Slot::Bool},
    {"isGyro", Slot::Bool},
    {"player", Slot::Record, ClassId::PlayerData},
    {"jets", Slot::RecordArray, ClassId::JetData},
    {"selectedJet", Slot::Record, ClassId::JetData},
    {"chapters", Slot::RecordArray, ClassId::ChapterData},
    {"settings", Slot::Record, ClassId::GameSettings},
    {"currentRewardIndex", Slot::Int32},
    {"currentwheelPrize", Slot::Int32},
};
// `playerData` needs no target, since the Dictionary slot has a fixed class name.
constexpr Member kPlayerData[] = {
    {"playerName", Slot::String},
    {"playerData", Slot::Dictionary},
    {"playerLevel", Slot::Record, ClassId::LevelSystem},
    {"characters", Slot::RecordArray, ClassId::Character},
    {"player_xp", Slot::Single},
};
// Includes the member that is private in LevelSystem, because the format stores it like the
// others.
constexpr Member kLevelSystem[] = {
    {"level", Slot::Int32},
    {"experience", Slot::Int32},
    {"experienceToNextLevel", Slot::Int32},
};
constexpr Member kCharacter[] = {
    {"name", Slot::String},
    {"bought", Slot::Bool},
    {"price", Slot::Int32},
    {"fakeStats", Slot::FloatArray},
};
constexpr Member kJetData[] = {
    {"ID", Slot::String},   {"jetName", Slot::String},  {"unlocked", Slot::Bool},
    {"bought", Slot::Bool}, {"jetNumber", Slot::Int32},
};
// The target is the element class: `c_levels` names LevelData, and WireTypeOf turns that into
// "LevelData[]".
constexpr Member kChapterData[] = {
    {"c_chapterName", Slot::String},
    {"c_id", Slot::Int32},
    {"c_sceneName", Slot::String},
    {"c_unlocked", Slot::Bool},
    {"c_cleared", Slot::Bool},
    {"c_init", Slot::Bool},
    {"c_cash", Slot::Int32},
    {"c_lastSelected", Slot::Int32},
    {"c_levels", Slot::RecordArray, ClassId::LevelData},
};
constexpr Member kLevelData[] = {
    {"l_name", Slot::String},  {"l_id", Slot::Int32},  {"l_unlocked", Slot::Bool},
    {"l_cleared", Slot::Bool}, {"stars", Slot::Int32}, {"l_stars", Slot::IntArray},
};
constexpr Member kGameSettings[] = {
    {"quality", Slot::Int32},
    {"fps", Slot::Int32},
    {"music", Slot::Bool},
    {"sfx", Slot::Bool},
};
// These are the members under which the .NET dictionary serializes itself, not fields of
// PlayerData. The entries are in KeyValuePairs, each laid out as kPair.
constexpr Member kDictionary[] = {
    {"Version", Slot::Int32},
    {"Comparer", Slot::Comparer},
    {"HashSize", Slot::Int32},
    {"KeyValuePairs", Slot::PairArray},
};
constexpr Member kPair[] = {
    {"key", Slot::String},
    {"value", Slot::Int32},
};

// Rows must stand in ClassId order because Schema uses the id as an index: JetData is 4, the fifth
// row. A missing row would still compile and leave an empty one at the end. Dictionary and
// Comparer have no array name, as no member holds an array of them.
constexpr std::array<ClassSchema, kClassCount> kSchemas = {{
    {ClassId::GameData, "GameData", "GameData", "GameData[]", false, kGameData},
    {ClassId::PlayerData, "PlayerData", "PlayerData", "PlayerData[]", false, kPlayerData},
    {ClassId::LevelSystem, "LevelSystem", "LevelSystem", "LevelSystem[]", false, kLevelSystem},
    {ClassId::Character, "Character", "Character", "Character[]", false, kCharacter},
    {ClassId::JetData, "JetData", "JetData", "JetData[]", false, kJetData},
    {ClassId::ChapterData, "ChapterData", "ChapterData", "ChapterData[]", false, kChapterData},
    {ClassId::LevelData, "LevelData", "LevelData", "LevelData[]", false, kLevelData},
    {ClassId::GameSettings, "GameSettings", "GameSettings", "GameSettings[]", false, kGameSettings},
    {ClassId::Dictionary, kDictionaryClass, "Dictionary", {}, true, kDictionary},
    {ClassId::Comparer, kComparerClass, "GenericEqualityComparer", {}, true, {}},
    {ClassId::Pair, kPairClass, "KeyValuePair", kPairArrayClass, true, kPair},
}};

}  // namespace

// Takes the raw byte and not a RecordType, so a value just read can be passed before it is known
// to be valid. The gap from 18 to 20 gives nullptr, as does everything above 22.
const char* RecordTypeName(std::uint8_t type) {
  switch (type) {
    case 0:
      return "SerializedStreamHeader";
    case 1:
      return "ClassWithId";
    case 2:
      return "SystemClassWithMembers";
    case 3:
      return "ClassWithMembers";
    case 4:
      return "SystemClassWithMembersAndTypes";
    case 5:
      return "ClassWithMembersAndTypes";
    case 6:
      return "BinaryObjectString";
    case 7:
      return "BinaryArray";
    case 8:
      return "MemberPrimitiveTyped";
    case 9:
      return "MemberReference";
    case 10:
      return "ObjectNull";
    case 11:
      return "MessageEnd";
    case 12:
      return "BinaryLibrary";
    case 13:
      return "ObjectNullMultiple256";
    case 14:
      return "ObjectNullMultiple";
    case 15:
      return "ArraySinglePrimitive";
    case 16:
      return "ArraySingleObject";
    case 17:
      return "ArraySingleString";
    case 21:
      return "MethodCall";
    case 22:
      return "MethodReturn";
    default:
      return nullptr;
  }
}

// The id is not range-checked; it must be one of the ClassId enumerators.
const ClassSchema& Schema(ClassId id) {
  return kSchemas[static_cast<std::size_t>(id)];
}

const ClassSchema* FindClass(std::string_view name) {
  // Compares the full wire name, never shortName or arrayName. For platform classes that includes
  // the assembly version, so a name differing only there is not found.
  for (const ClassSchema& s : kSchemas)
    if (s.name == name) return &s;
  return nullptr;
}

WireType WireTypeOf(const Member& m) {
  switch (m.slot) {
    case Slot::Bool:
      return {BinaryType::Primitive, PrimitiveType::Boolean, {}};
    case Slot::Int32:
      return {BinaryType::Primitive, PrimitiveType::Int32, {}};
    case Slot::Single:
      return {BinaryType::Primitive, PrimitiveType::Single, {}};
    case Slot::String:
      // Int32 is just a filler here and in the class cases below; `primitive` has meaning only for
      // Primitive and PrimitiveArray.
      return {BinaryType::String, PrimitiveType::Int32, {}};
    case Slot::Record:
      return {BinaryType::Class, PrimitiveType::Int32, Schema(m.target).name};
    case Slot::RecordArray:
      // An array of records is also sent as Class, told apart by its name: `jets` gives
      // "JetData[]", `selectedJet` gives "JetData".
      return {BinaryType::Class, PrimitiveType::Int32, Schema(m.target).arrayName};
    case Slot::IntArray:
      // For arrays of primitives, `primitive` is the type of the elements.
      return {BinaryType::PrimitiveArray, PrimitiveType::Int32, {}};
    case Slot::FloatArray:
      return {BinaryType::PrimitiveArray, PrimitiveType::Single, {}};
    case Slot::Dictionary:
      return {BinaryType::SystemClass, PrimitiveType::Int32, kDictionaryClass};
    case Slot::Comparer:
      return {BinaryType::SystemClass, PrimitiveType::Int32, kComparerClass};
    case Slot::PairArray:
      return {BinaryType::SystemClass, PrimitiveType::Int32, kPairArrayClass};
  }
  // Each Slot enumerator returns above, so only a value outside the enum gets here. With no
  // default case, compilers can warn when a new Slot is not handled.
  return {BinaryType::Object, PrimitiveType::Int32, {}};
}

}  // namespace game::nrbf

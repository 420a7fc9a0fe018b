#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The parts of the .NET Remoting Binary Format that the save file uses, and the classes of the save
// tree as they appear in it. Shared by the reader and the writer, so that the two cannot disagree.
namespace game::nrbf {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

// The record's name for messages, or nullptr for a byte that is no record type.
const char* RecordTypeName(std::uint8_t type);

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t { Boolean = 1, Int32 = 8, Single = 11 };

// BinaryArray shape "Single": one dimension, lower bound 0.
inline constexpr std::uint8_t kSingleArray = 0;

inline constexpr std::string_view kDictionaryClass =
    "System.Collections.Generic.Dictionary`2[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089],[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kComparerClass =
    "System.Collections.Generic.GenericEqualityComparer`1[[System.String, mscorlib, Version=4.0.0.0, "
    "Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kPairClass =
    "System.Collections.Generic.KeyValuePair`2[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089],[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kPairArrayClass =
    "System.Collections.Generic.KeyValuePair`2[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089],[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]][]";

inline constexpr std::string_view kDefaultLibraryName =
    "GameRecords, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

enum class ClassId : std::uint8_t {
  GameData,
  PlayerData,
  LevelSystem,
  Character,
  JetData,
  ChapterData,
  LevelData,
  GameSettings,
  Dictionary,
  Comparer,
  Pair,
};
inline constexpr int kClassCount = 11;

// What a member holds; its wire type follows from it (see WireType).
enum class Slot : std::uint8_t {
  Bool,
  Int32,
  Single,
  String,
  Record,       // a reference to a record of class `target`
  RecordArray,  // a reference to an array of records of class `target`
  IntArray,
  FloatArray,
  Dictionary,
  Comparer,
  PairArray,
};

struct Member {
  std::string_view name;
  Slot slot;
  ClassId target = ClassId::GameData;
};

struct ClassSchema {
  ClassId id;
  std::string_view name;
  std::string_view shortName;  // for messages: the platform classes' names are long
  std::string_view arrayName;  // the member type name of an array of this class
  bool system;                 // a platform class: no library, SystemClass records
  std::span<const Member> members;
};

const ClassSchema& Schema(ClassId id);
// The class of that exact name, or nullptr when the save tree has no such class.
const ClassSchema* FindClass(std::string_view name);

struct WireType {
  BinaryType type;
  PrimitiveType primitive = PrimitiveType::Int32;  // for Primitive and PrimitiveArray
  std::string_view className;                      // for Class and SystemClass
};
WireType WireTypeOf(const Member& m);

}  // namespace game::nrbf

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "state/save/game_data.h"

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

// The save tree's record classes in the order of SaveRecordTypes, then the platform's classes.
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
inline constexpr std::size_t kRecordClassCount = std::tuple_size_v<SaveRecordTypes>;

namespace detail {
template <class T, class Tuple>
struct IndexIn;
template <class T, class... Ts>
struct IndexIn<T, std::tuple<Ts...>> {
  static constexpr std::size_t Find() {
    constexpr std::array<bool, sizeof...(Ts)> same = {std::is_same_v<T, Ts>...};
    for (std::size_t i = 0; i < same.size(); ++i)
      if (same[i]) return i;
    return same.size();
  }
};
}  // namespace detail

// The number of a record class in the tables.
template <class T>
constexpr ClassId ClassOf() {
  constexpr std::size_t i = detail::IndexIn<T, SaveRecordTypes>::Find();
  static_assert(i < kRecordClassCount, "a record class missing from SaveRecordTypes");
  return static_cast<ClassId>(i);
}
static_assert(ClassOf<GameData>() == ClassId::GameData && ClassOf<GameSettings>() == ClassId::GameSettings &&
                  kRecordClassCount == static_cast<std::size_t>(ClassId::Dictionary),
              "ClassId lists the record classes in the order of SaveRecordTypes");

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

// The record class a record member (std::shared_ptr<T>) or a record array member refers to.
template <class M>
struct RecordTarget {
  static constexpr bool kRecord = false;
};
template <class T>
struct RecordTarget<std::shared_ptr<T>> {
  static constexpr bool kRecord = true;
  static constexpr Slot kSlot = Slot::Record;
  using Type = T;
};
template <class T>
struct RecordTarget<std::optional<std::vector<std::shared_ptr<T>>>> {
  static constexpr bool kRecord = true;
  static constexpr Slot kSlot = Slot::RecordArray;
  using Type = T;
};
template <class M>
using TargetOf = typename RecordTarget<M>::Type;

template <class M>
inline constexpr bool kNoSlot = false;

// The slot of a record member's C++ type; a type the file cannot hold does not compile.
template <class M>
constexpr Slot SlotOf() {
  if constexpr (std::is_same_v<M, bool>)
    return Slot::Bool;
  else if constexpr (std::is_same_v<M, std::int32_t>)
    return Slot::Int32;
  else if constexpr (std::is_same_v<M, float>)
    return Slot::Single;
  else if constexpr (std::is_same_v<M, NullableString>)
    return Slot::String;
  else if constexpr (std::is_same_v<M, IntArray>)
    return Slot::IntArray;
  else if constexpr (std::is_same_v<M, FloatArray>)
    return Slot::FloatArray;
  else if constexpr (std::is_same_v<M, std::optional<StringIntDictionary>>)
    return Slot::Dictionary;
  else if constexpr (RecordTarget<M>::kRecord)
    return RecordTarget<M>::kSlot;
  else
    static_assert(kNoSlot<M>, "a save record member of a type the save file cannot hold");
}

namespace detail {
template <class T, class... Rs>
constexpr bool SharedIn(std::tuple<Rs...>*) {
  bool any = false;
  auto scan = [&](auto* record) {
    using R = std::remove_pointer_t<decltype(record)>;
    save::ForEachField<R>([&](const auto& field, std::size_t) {
      using M = typename std::decay_t<decltype(field)>::Type;
      if (std::is_same_v<M, std::shared_ptr<T>> && field.mayShare) any = true;
    });
  };
  (scan(static_cast<Rs*>(nullptr)), ...);
  return any;
}
}  // namespace detail

// Whether some field may hold a record of class T that another field holds too.
template <class T>
inline constexpr bool kMayBeShared = detail::SharedIn<T>(static_cast<SaveRecordTypes*>(nullptr));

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
  bool inArrays;               // some field holds an array of this class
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

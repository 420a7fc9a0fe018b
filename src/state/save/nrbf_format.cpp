/*
 * Builds at compile time the table of classes that the save file's binary form uses, and answers
 * lookups in it. The record classes take their entries from the same field tables that describe
 * the C++ records, while the platform's dictionary, comparer and pair are written out by hand.
 * Schema finds an entry by its position, FindClass by its name, and WireTypeOf turns a member's
 * slot into the type information a class record states for it. The table's order must therefore
 * match ClassId.
 */
#include "state/save/nrbf_format.h"

#include <array>
#include <tuple>
#include <type_traits>

namespace game::nrbf {
namespace {

// A record class's members, in stream order, as its Fields() lists them.
template <class R>
constexpr auto MembersOf() {
  std::array<Member, save::kFields<R>.kCount> out{};
  save::ForEachField<R>([&](const auto& field, std::size_t i) {
    using M = typename std::decay_t<decltype(field)>::Type;
    // ForEachField's running index is the array position. `target` is set only for record and
    // record array members; elsewhere its default means nothing.
    out[i].name = field.name;
    out[i].slot = SlotOf<M>();
    if constexpr (SlotOf<M>() == Slot::Record || SlotOf<M>() == Slot::RecordArray)
      out[i].target = ClassOf<TargetOf<M>>();
  });
  return out;
}
template <class R>
constexpr auto kMembers = MembersOf<R>();

// The record class's name with "[]": the type name of an array of it.
template <class R>
struct ArrayName {
  // A string_view needs characters that outlive it, so the joined text sits in a static array. For
  // a class named X it is "X[]", three characters with no terminating zero.
  static constexpr std::string_view kName = save::kFields<R>.className;
  static constexpr auto kText = [] {
    std::array<char, kName.size() + 2> out{};
    for (std::size_t i = 0; i < kName.size(); ++i)
      out[i] = kName[i];
    out[kName.size()] = '[';
    out[kName.size() + 1] = ']';
    return out;
  }();
  static constexpr std::string_view kValue{kText.data(), kText.size()};
};

// Whether some field of some record holds an array of class `cls`.
template <class... Rs>
constexpr bool HeldInArrays(std::tuple<Rs...>*, ClassId cls) {
  auto in = [&](const auto& members) {
    for (const Member& m : members)
      if (m.slot == Slot::RecordArray && m.target == cls) return true;
    return false;
  };
  return (in(kMembers<Rs>) || ...);
}

template <class R>
constexpr ClassSchema RecordSchema() {
  constexpr ClassId id = ClassOf<R>();
  constexpr std::string_view name = save::kFields<R>.className;
  // A record class has one name for both the stream and messages, and is never a platform class.
  return {id,         name,
          name,       ArrayName<R>::kValue,
          false,      HeldInArrays(static_cast<SaveRecordTypes*>(nullptr), id),
          kMembers<R>};
}

// In stream order. The reader addresses these members by position (1 comparer, 2 hash size, 3
// pairs), and the pairs must stay last because a dictionary may leave them out.
constexpr Member kDictionary[] = {
    {"Version", Slot::Int32},
    {"Comparer", Slot::Comparer},
    {"HashSize", Slot::Int32},
    {"KeyValuePairs", Slot::PairArray},
};
// Read by position as well: 0 is the key, 1 the amount.
constexpr Member kPair[] = {
    {"key", Slot::String},
    {"value", Slot::Int32},
};

template <class... Rs>
constexpr std::array<ClassSchema, kClassCount> MakeSchemas(std::tuple<Rs...>*) {
  // Schema() uses the ClassId as an index, so the eight record classes expand first, as 0 to 7,
  // and the platform's three follow as 8, 9 and 10.
  return {{
      RecordSchema<Rs>()...,
      {ClassId::Dictionary, kDictionaryClass, "Dictionary", {}, true, false, kDictionary},
      {ClassId::Comparer, kComparerClass, "GenericEqualityComparer", {}, true, false, {}},
      {ClassId::Pair, kPairClass, "KeyValuePair", kPairArrayClass, true, false, kPair},
  }};
}
constexpr std::array<ClassSchema, kClassCount> kSchemas = MakeSchemas(static_cast<SaveRecordTypes*>(nullptr));

}  // namespace

// Takes the raw byte, since a byte from a file need not be an enumerator: 18, 19 and 20, for
// example, give nullptr.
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

const ClassSchema& Schema(ClassId id) {
  // The index is not checked, so `id` must be one of the enumerators.
  return kSchemas[static_cast<std::size_t>(id)];
}

const ClassSchema* FindClass(std::string_view name) {
  // Array type names are not searched: a caller looks up the element class.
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
      return {BinaryType::String, PrimitiveType::Int32, {}};
    case Slot::Record:
      return {BinaryType::Class, PrimitiveType::Int32, Schema(m.target).name};
    case Slot::RecordArray:
      return {BinaryType::Class, PrimitiveType::Int32, Schema(m.target).arrayName};
    case Slot::IntArray:
      return {BinaryType::PrimitiveArray, PrimitiveType::Int32, {}};
    case Slot::FloatArray:
      return {BinaryType::PrimitiveArray, PrimitiveType::Single, {}};
    case Slot::Dictionary:
      // A dictionary member has no `target`, so the platform names come from the constants and not
      // from Schema().
      return {BinaryType::SystemClass, PrimitiveType::Int32, kDictionaryClass};
    case Slot::Comparer:
      return {BinaryType::SystemClass, PrimitiveType::Int32, kComparerClass};
    case Slot::PairArray:
      return {BinaryType::SystemClass, PrimitiveType::Int32, kPairArrayClass};
  }
  // The cases above cover every Slot enumerator; only a value outside the enum gets here.
  return {BinaryType::Object, PrimitiveType::Int32, {}};
}

}  // namespace game::nrbf

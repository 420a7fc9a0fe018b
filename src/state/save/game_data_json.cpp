/*
 * Converts the save tree to ordered JSON and back, driven both ways by save::ForEachField, so the
 * record types' field tables decide names, order and value types. Writing goes from GameDataToJson
 * through FieldsJson and the ValueJson overloads, which call one another for nested records and
 * arrays. Reading goes from GameDataFromJson to ReadGameData, where Read matches JSON members to
 * fields and FieldValue picks a reader by slot, handing down a JSON path for messages. A wrong
 * value throws a JsonError, which GameDataFromJson turns into an error string. The selected jet
 * may share a record with `jets`, so it is held back until that array has been read.
 */
#include "state/save/game_data_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "state/save/float_text.h"
#include "state/save/nrbf_format.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------
// Writing

// One value per C++ type of a record member.
Json ValueJson(bool v) {
  return v;
}
Json ValueJson(std::int32_t v) {
  return v;
}

Json ValueJson(float v) {
  // JSON has no number for NaN or the infinities, so their text goes out as a string, which
  // Float() reads back.
  if (!std::isfinite(v)) return FloatText(v);
  // Integral values print without a decimal point, as the save tools print them; -0 stays a float.
  if (v == std::trunc(v) && std::fabs(v) < 9.0e18f && !(v == 0.0f && std::signbit(v)))
    return static_cast<std::int64_t>(v);
  // The shortest text of the float, read as a double, prints as that same short text.
  std::string text = FloatText(v);
  // For 0.1f the text is "0.1" and `d` the double nearest to it, which prints as 0.1; a plain
  // widening would print 0.10000000149011612.
  double d = std::strtod(text.c_str(), nullptr);
  // Reading narrows the double to a float again, so the short form is kept only if that gives `v`;
  // the exact widening narrows back without loss.
  if (static_cast<float>(d) != v) d = static_cast<double>(v);
  return d;
}

Json ValueJson(const NullableString& s) {
  return s ? Json(*s) : Json(nullptr);
}

Json ValueJson(const std::optional<StringIntDictionary>& wallet) {
  if (!wallet) return nullptr;
  Json out = Json::object();
  for (const auto& [key, amount] : *wallet)
    out[key] = amount;
  return out;
}

// Declared ahead because the two call each other: ValueJson of a record calls FieldsJson, which
// calls ValueJson for each field.
template <class T>
void FieldsJson(const T& r, Json& j);

template <class T>
Json ValueJson(const std::shared_ptr<T>& p) {
  // A record that two fields hold is written out in full at both places; that they are one record
  // shows only in "_selectedJetSharedIndex".
  if (!p) return nullptr;
  Json j = Json::object();
  FieldsJson(*p, j);
  return j;
}

// Int32, Single and record arrays.
template <class E>
Json ValueJson(const std::optional<std::vector<E>>& a) {
  // None and empty stay apart: a missing array becomes null, an array without elements becomes [].
  if (!a) return nullptr;
  Json out = Json::array();
  for (const E& e : *a)
    out.push_back(ValueJson(e));
  return out;
}

// The record's fields into `j`, in stream order.
template <class T>
void FieldsJson(const T& r, Json& j) {
  // ordered_json prints members in insertion order, so the walk over the field table fixes the
  // layout of the text.
  save::ForEachField<T>(
      [&](const auto& field, std::size_t) { j[std::string(field.name)] = ValueJson(r.*field.member); });
}

// ---------------------------------------------------------------------------------------------
// Reading

struct JsonError {
  // Starts at the root "$" and grows by ".name" for a member and "[i]" for an element.
  std::string path;
  std::string what;
};

std::string Describe(const Json& v) {
  // Without the replace handler, dump would throw on invalid UTF-8, and that exception would leave
  // in place of the JsonError being built.
  std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
  // A text of 41 bytes or more is cut to 37 and three dots, 40 in all.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

[[noreturn]] void Fail(const std::string& path, const std::string& expected, const Json& got) {
  throw JsonError{path, "expected " + expected + ", got " + Describe(got)};
}

std::int32_t Int(const Json& v, const std::string& path) {
  // A number written as 3.0 is a float to the library and is refused here, even though its value
  // is whole.
  if (v.is_number_integer()) {
    // The parser stores non-negative integers as unsigned, so each kind has its own range check;
    // converting to int64 first would turn 2^64 - 1 into -1 and let it pass.
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
        return static_cast<std::int32_t>(u);
    } else {
      auto i = v.get<std::int64_t>();
      if (i >= std::numeric_limits<std::int32_t>::min() && i <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(i);
    }
  }
  Fail(path, "a 32-bit integer", v);
}

float Float(const Json& v, const std::string& path) {
  if (v.is_number()) {
    // Anything below this rounds to a finite float; the shortest text of FLT_MAX lies just above it.
    static const double kFloatLimit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    // The limit is the midpoint between FLT_MAX (2^128 - 2^104) and 2^128: 3.4028235e38 lies below
    // it and rounds to FLT_MAX, while 3.5e38 is refused.
    double d = v.get<double>();
    if (std::fabs(d) < kFloatLimit) return static_cast<float>(d);
  } else if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
    if (s == "Infinity") return std::numeric_limits<float>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
  }
  Fail(path, "a 32-bit float", v);
}

bool Bool(const Json& v, const std::string& path) {
  if (!v.is_boolean()) Fail(path, "true or false", v);
  return v.get<bool>();
}

NullableString String(const Json& v, const std::string& path) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) Fail(path, "a string or null", v);
  return v.get<std::string>();
}

IntArray Ints(const Json& v, const std::string& path) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_array()) Fail(path, "an array of integers or null", v);
  std::vector<std::int32_t> out;
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i)
    out.push_back(Int(v[i], path + "[" + std::to_string(i) + "]"));
  return out;
}

FloatArray Floats(const Json& v, const std::string& path) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_array()) Fail(path, "an array of floats or null", v);
  std::vector<float> out;
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i)
    out.push_back(Float(v[i], path + "[" + std::to_string(i) + "]"));
  return out;
}

// Calls `field(key, value, path)` for each member of a record object; `field` returns false for a
// name it does not know. Names starting with "_" are meta fields and skipped.
template <class F>
void Fields(const Json& v, const std::string& path, F&& field) {
  if (!v.is_object()) Fail(path, "an object", v);
  for (const auto& [key, value] : v.items()) {
    // An empty name has no first character to test, so it goes on to `field` like any other.
    if (!key.empty() && key[0] == '_') continue;
    if (!field(key, value, path + "." + key)) throw JsonError{path + "." + key, "unknown field"};
  }
}

std::optional<StringIntDictionary> Wallet(const Json& v, const std::string& path) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_object()) Fail(path, "an object of amounts or null", v);
  StringIntDictionary wallet;
  // Wallet keys are data and not field names, so this loop does not go through Fields: a key
  // starting with "_" is kept.
  for (const auto& [key, amount] : v.items())
    wallet.Add(key, Int(amount, path + "." + key));
  return wallet;
}

// Declared ahead because FieldValue calls both, and they lead back to it through Read.
template <class T>
std::shared_ptr<T> Record(const Json& v, const std::string& path);
template <class T>
RecordArray<T> Records(const Json& v, const std::string& path);

template <class M>
M FieldValue(const Json& v, const std::string& path) {
  // The branch is chosen at compile time, so only the reader that fits M is instantiated. The last
  // else is the record array: SlotOf gives no C++ type the Comparer or PairArray slot.
  constexpr nrbf::Slot slot = nrbf::SlotOf<M>();
  if constexpr (slot == nrbf::Slot::Bool)
    return Bool(v, path);
  else if constexpr (slot == nrbf::Slot::Int32)
    return Int(v, path);
  else if constexpr (slot == nrbf::Slot::Single)
    return Float(v, path);
  else if constexpr (slot == nrbf::Slot::String)
    return String(v, path);
  else if constexpr (slot == nrbf::Slot::IntArray)
    return Ints(v, path);
  else if constexpr (slot == nrbf::Slot::FloatArray)
    return Floats(v, path);
  else if constexpr (slot == nrbf::Slot::Dictionary)
    return Wallet(v, path);
  else if constexpr (slot == nrbf::Slot::Record)
    return Record<nrbf::TargetOf<M>>(v, path);
  else
    return Records<nrbf::TargetOf<M>>(v, path);
}

// Reads the fields of `v` into `r`. A field that may share its record is not read but handed back,
// for the caller to resolve once the rest of the tree stands.
template <class T>
const Json* Read(T& r, const Json& v, const std::string& path) {
  // Stays null when the JSON lacks the field. It points into `v` and is valid only as long as `v`
  // is.
  const Json* shared = nullptr;
  Fields(v, path, [&](const std::string& k, const Json& f, const std::string& p) {
    bool known = false;
    save::ForEachField<T>([&](const auto& field, std::size_t) {
      // The callback has no way to stop the walk, so after a match the remaining fields are passed
      // over.
      if (known || k != field.name) return;
      known = true;
      if (field.mayShare)
        shared = &f;
      else
        r.*field.member = FieldValue<typename std::decay_t<decltype(field)>::Type>(f, p);
    });
    return known;
  });
  return shared;
}

template <class T>
RecordArray<T> Records(const Json& v, const std::string& path) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_array()) Fail(path, "an array of records or null", v);
  std::vector<std::shared_ptr<T>> out;
  out.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i)
    out.push_back(Record<T>(v[i], path + "[" + std::to_string(i) + "]"));
  return out;
}

template <class T>
std::shared_ptr<T> Record(const Json& v, const std::string& path) {
  // Only the root resolves a shared field; a record below it has none.
  static_assert(save::SharedFieldCount<T>() == 0);
  // An explicit null gives a null record, unlike a missing field, which keeps what the constructor
  // made.
  if (v.is_null()) return nullptr;
  auto out = std::make_shared<T>();
  Read(*out, v, path);
  return out;
}

std::shared_ptr<JetData> JetAt(const GameData& d, const Json& index, const std::string& path) {
  // No `jets` array counts as an empty one, so every index is then refused as not below 0.
  std::size_t count = d.jets ? d.jets->size() : 0;
  // JSON built in code may hold a non-negative index as signed, so both kinds are accepted. A
  // negative one must fail here, before reading it as uint64 makes it huge.
  if (!index.is_number_unsigned() && !(index.is_number_integer() && index.get<std::int64_t>() >= 0))
    Fail(path, "an index into jets", index);
  auto i = index.get<std::uint64_t>();
  if (i >= count) Fail(path, "an index below " + std::to_string(count) + " (the number of jets)", index);
  const auto& jet = (*d.jets)[static_cast<std::size_t>(i)];
  if (!jet) Fail(path, "the index of a jet that is not null", index);
  return jet;
}

std::shared_ptr<GameData> ReadGameData(const Json& v) {
  static_assert(save::SharedFieldCount<GameData>() == 1, "the selected jet is the one shared field");
  auto d = std::make_shared<GameData>();
  const Json* selected = Read(*d, v, "$");

  // The selected jet is resolved last: it may name an entry of `jets`, wherever that stands.
  auto shared = v.find("_selectedJetSharedIndex");
  // A non-null index decides; a `selectedJet` beside it can only confirm the choice, as a number
  // or as an object with equal values.
  if (shared != v.end() && !shared->is_null()) {
    d->selectedJet = JetAt(*d, *shared, "$._selectedJetSharedIndex");
    if (selected && !selected->is_null()) {
      if (selected->is_number()) {
        // Compares pointers, so both indices must lead to the same record, not merely to equal
        // ones.
        if (JetAt(*d, *selected, "$.selectedJet") != d->selectedJet)
          throw JsonError{"$.selectedJet", "names another jet than _selectedJetSharedIndex"};
      } else {
        // This copy serves only the comparison and is then dropped; the tree keeps the entry from
        // `jets`.
        auto given = Record<JetData>(*selected, "$.selectedJet");
        if (!given || !SameValues(*given, *d->selectedJet))
          throw JsonError{"$.selectedJet", "differs from the jets entry that _selectedJetSharedIndex names"};
      }
    }
  } else if (selected && selected->is_number()) {
    // Reached with the meta field missing or null: a number shares its entry in both cases.
    d->selectedJet = JetAt(*d, *selected, "$.selectedJet");
  } else if (selected) {
    d->selectedJet = Record<JetData>(*selected, "$.selectedJet");
    if (d->selectedJet && shared == v.end() && d->jets) {
      for (const auto& jet : *d->jets) {
        if (jet && SameValues(*jet, *d->selectedJet)) {
          // The parsed copy gives way to the entry, so that a later change through either field
          // reaches the one record.
          d->selectedJet = jet;
          break;
        }
      }
    }
  }
  return d;
}

}  // namespace

nlohmann::ordered_json GameDataToJson(const GameData& data) {
  Json j = Json::object();
  // The meta fields are set before FieldsJson runs, which is what puts them first in the output.
  j["_rootType"] = "GameData";
  auto shared = SelectedJetSharedIndex(data);
  j["_selectedJetSharedIndex"] = shared ? Json(*shared) : Json(nullptr);
  if (data.player && data.player->playerData)
    j["_playerDataComparer"] = std::string(nrbf::kComparerClass);
  else
    j["_playerDataComparer"] = nullptr;
  FieldsJson(data, j);
  return j;
}

std::string GameDataToJsonText(const GameData& data) {
  return GameDataToJson(data).dump(2, ' ', false, Json::error_handler_t::replace);
}

GameDataJsonResult GameDataFromJson(const nlohmann::ordered_json& json) {
  try {
    return {ReadGameData(json), {}};
  } catch (const JsonError& e) {
    return {nullptr, "at " + e.path + ": " + e.what};
  }
}

GameDataJsonResult GameDataFromJsonText(std::string_view text) {
  Json json;
  try {
    // Syntax is dealt with apart from content: bad text is reported as "not JSON", a wrong value
    // with its path by GameDataFromJson.
    json = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {  // parse errors, and numbers too large for a double
    return {nullptr, std::string("not JSON: ") + e.what()};
  }
  return GameDataFromJson(json);
}

}  // namespace game

/*
 * Converts the saved record tree to JSON and back. Writing goes down the tree through the
 * ToJsonRecord overloads, with null pointers and missing optionals becoming null. Reading mirrors
 * it: Record makes a default-constructed record, Read fills it through Fields, and checkers such
 * as Int and Bool convert the values or throw a JsonError carrying the path of the bad one.
 * GameDataFromJson turns that error into a message in the result. Which record the selected jet is
 * gets settled after the other fields, since it may be shared with `jets`.
 */
#include "state/save/game_data_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "state/save/float_text.h"
#include "state/save/nrbf_format.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// ---------------------------------------------------------------------------------------------
// Writing

Json FloatJson(float v) {
  // Must come first: JSON numbers have no NaN or infinity, and the library would dump them as
  // null, which Float refuses. In the integral test below, the 9.0e18 bound keeps the cast inside
  // int64, and -0 is left out because an integer would lose its sign, which SameValues notices.
  if (!std::isfinite(v)) return FloatText(v);
  // Integral values print without a decimal point, as the save tools print them; -0 stays a float.
  if (v == std::trunc(v) && std::fabs(v) < 9.0e18f && !(v == 0.0f && std::signbit(v)))
    return static_cast<std::int64_t>(v);
  // The shortest text of the float, read as a double, prints as that same short text.
  std::string text = FloatText(v);
  // Widening 0.1f directly would print 0.10000000149011612; going through the text "0.1" gives the
  // double that prints as 0.1.
  double d = std::strtod(text.c_str(), nullptr);
  // If the parsed double does not narrow back to the same float, the exact widening is used
  // instead: longer to print, but it loses nothing.
  if (static_cast<float>(d) != v) d = static_cast<double>(v);
  return d;
}

// Null and "" stay distinct in the output, as NullableString keeps them distinct in memory.
Json StringJson(const NullableString& s) {
  return s ? Json(*s) : Json(nullptr);
}

Json IntsJson(const IntArray& a) {
  if (!a) return nullptr;
  // Created as an array up front, because a default Json is null and an empty vector would then
  // read back as nullopt.
  Json out = Json::array();
  for (std::int32_t v : *a)
    out.push_back(v);
  return out;
}

Json FloatsJson(const FloatArray& a) {
  if (!a) return nullptr;
  Json out = Json::array();
  for (float v : *a)
    out.push_back(FloatJson(v));
  return out;
}

Json ToJsonRecord(const LevelSystem& s) {
  // The ordered Json type prints members in the order they are first assigned, so the order of
  // these statements is the field order of the dump. The same holds for the other overloads.
  Json j = Json::object();
  j["level"] = s.level;
  j["experience"] = s.experience;
  // The field is private, so it is read through the const overload of the accessor.
  j["experienceToNextLevel"] = SaveRecordAccess::ExperienceToNextLevel(s);
  return j;
}
Json ToJsonRecord(const Character& c) {
  Json j = Json::object();
  j["name"] = StringJson(c.name);
  j["bought"] = c.bought;
  j["price"] = c.price;
  j["fakeStats"] = FloatsJson(c.fakeStats);
  return j;
}
Json ToJsonRecord(const JetData& jet) {
  Json j = Json::object();
  j["ID"] = StringJson(jet.ID);
  j["jetName"] = StringJson(jet.jetName);
  j["unlocked"] = jet.unlocked;
  j["bought"] = jet.bought;
  j["jetNumber"] = jet.jetNumber;
  return j;
}
Json ToJsonRecord(const LevelData& l) {
  Json j = Json::object();
  j["l_name"] = StringJson(l.l_name);
  j["l_id"] = l.l_id;
  j["l_unlocked"] = l.l_unlocked;
  j["l_cleared"] = l.l_cleared;
  j["stars"] = l.stars;
  j["l_stars"] = IntsJson(l.l_stars);
  return j;
}
Json ToJsonRecord(const GameSettings& s) {
  Json j = Json::object();
  j["quality"] = s.quality;
  j["fps"] = s.fps;
  j["music"] = s.music;
  j["sfx"] = s.sfx;
  return j;
}

// RecordJson calls ToJsonRecord from a template, and argument-dependent lookup does not search an
// unnamed namespace. Only overloads declared before the template are found, so these two, which
// are defined after it, must be declared here.
Json ToJsonRecord(const ChapterData& c);
Json ToJsonRecord(const PlayerData& p);

template <class T>
Json RecordJson(const std::shared_ptr<T>& p) {
  return p ? ToJsonRecord(*p) : Json(nullptr);
}
// Null elements are written as null instead of being dropped, so each record keeps its position
// and indexes into the array stay valid.
template <class T>
Json RecordsJson(const RecordArray<T>& a) {
  if (!a) return nullptr;
  Json out = Json::array();
  for (const auto& e : *a)
    out.push_back(RecordJson(e));
  return out;
}

Json ToJsonRecord(const ChapterData& c) {
  Json j = Json::object();
  j["c_chapterName"] = StringJson(c.c_chapterName);
  j["c_id"] = c.c_id;
  j["c_sceneName"] = StringJson(c.c_sceneName);
  j["c_unlocked"] = c.c_unlocked;
  j["c_cleared"] = c.c_cleared;
  j["c_init"] = c.c_init;
  j["c_cash"] = c.c_cash;
  j["c_lastSelected"] = c.c_lastSelected;
  j["c_levels"] = RecordsJson(c.c_levels);
  return j;
}
Json ToJsonRecord(const PlayerData& p) {
  Json j = Json::object();
  j["playerName"] = StringJson(p.playerName);
  // A wallet without entries becomes {} and no wallet becomes null; the reader keeps the two
  // apart.
  if (p.playerData) {
    Json wallet = Json::object();
    for (const auto& [key, amount] : *p.playerData)
      wallet[key] = amount;
    j["playerData"] = std::move(wallet);
  } else {
    j["playerData"] = nullptr;
  }
  j["playerLevel"] = RecordJson(p.playerLevel);
  j["characters"] = RecordsJson(p.characters);
  j["player_xp"] = FloatJson(p.player_xp);
  return j;
}

// ---------------------------------------------------------------------------------------------
// Reading

struct JsonError {
  // The place of the bad value, built up on the way down from "$", such as "$.jets[1].bought".
  std::string path;
  std::string what;
};

std::string Describe(const Json& v) {
  // An indent of -1 keeps the dump on one line, and so the error message too. The replace handler
  // stops a string with invalid UTF-8 from throwing while an error is being reported.
  std::string text = v.dump(-1, ' ', false, Json::error_handler_t::replace);
  // Text over 40 bytes becomes its first 37 plus three dots, 40 in all.
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

// Being noreturn lets the checkers end in a call to this without a return statement after it.
[[noreturn]] void Fail(const std::string& path, const std::string& expected, const Json& got) {
  throw JsonError{path, "expected " + expected + ", got " + Describe(got)};
}

// Takes integers from -2147483648 to 2147483647; 3000000000 fails, and so does 1.0, which the
// library stores as a float.
std::int32_t Int(const Json& v, const std::string& path) {
  if (v.is_number_integer()) {
    // The parser stores non-negative integers as unsigned, while a tree built in memory from int32
    // values holds them as signed. Each kind is tested in its own type, so a huge unsigned value
    // cannot wrap to a negative one and pass.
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

// Integers are accepted too, since FloatJson writes 400.0f as 400. FLT_MAX is 2^128 - 2^104, and
// the limit is the midpoint between it and 2^128, where rounding to nearest would start to give
// infinity. So 1e39 fails, and infinity has to be given as its string.
float Float(const Json& v, const std::string& path) {
  if (v.is_number()) {
    // Anything below this rounds to a finite float; the shortest text of FLT_MAX lies just above it.
    static const double kFloatLimit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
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

// Strict: 0, 1 and "true" are refused.
bool Bool(const Json& v, const std::string& path) {
  if (!v.is_boolean()) Fail(path, "true or false", v);
  return v.get<bool>();
}

NullableString String(const Json& v, const std::string& path) {
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) Fail(path, "a string or null", v);
  return v.get<std::string>();
}

// Null gives nullopt and [] an empty vector. A null element is an error, reported with its index,
// as in "$.wheelPrizes[2]".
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
  // Record has already turned null into a null pointer, so of the nested records only non-null
  // values arrive here. A null root is refused.
  if (!v.is_object()) Fail(path, "an object", v);
  for (const auto& [key, value] : v.items()) {
    // An empty name is no meta field; it goes on to `field` and is reported as unknown.
    if (!key.empty() && key[0] == '_') continue;
    if (!field(key, value, path + "." + key)) throw JsonError{path + "." + key, "unknown field"};
  }
}

// Declared early because Records and the Read overloads use it, while its body has to follow those
// overloads.
template <class T>
std::shared_ptr<T> Record(const Json& v, const std::string& path);

// A null element becomes a null pointer at the same index, so later entries do not shift.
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

// Assigns only the members present in the JSON, so the others keep what the constructor set. The
// names must match those ToJsonRecord writes for the same type: a name missing here makes Fields
// throw, and a dump would no longer read back.
void Read(LevelSystem& s, const Json& v, const std::string& path) {
  Fields(v, path, [&](const std::string& k, const Json& f, const std::string& p) {
    if (k == "level")
      s.level = Int(f, p);
    else if (k == "experience")
      s.experience = Int(f, p);
    else if (k == "experienceToNextLevel")
      SaveRecordAccess::ExperienceToNextLevel(s) = Int(f, p);
    else
      return false;
    return true;
  });
}
void Read(Character& c, const Json& v, const std::string& path) {
  Fields(v, path, [&](const std::string& k, const Json& f, const std::string& p) {
    if (k == "name")
      c.name = String(f, p);
    else if (k == "bought")
      c.bought = Bool(f, p);
    else if (k == "price")
      c.price = Int(f, p);
    else if (k == "fakeStats")
      c.fakeStats = Floats(f, p);
    else
      return false;
    return true;
  });
}
void Read(JetData& j, const Json& v, const std::string& path) {
  Fields(v, path, [&](const std::string& k, const Json& f, const std::string& p) {
    if (k == "ID")
      j.ID = String(f, p);
    else if (k == "jetName")
      j.jetName = String(f, p);
    else if (k == "unlocked")
      j.unlocked = Bool(f, p);
    else if (k == "bought")
      j.bought = Bool(f, p);
    else if (k == "jetNumber")
      j.jetNumber = Int(f, p);
    else
      return false;
    return true;
  });
}
// The three zeros of `l_stars` are only the default; an array of another length, or null, is
// accepted as given.
void Read(LevelData& l, const Json& v, const std::string& path) {
  Fields(v, path, [&](const std::string& k, const Json& f, const std::string& p) {
    if (k == "l_name")
      l.l_name = String(f, p);
    else if (k == "l_id")
      l.l_id = Int(f, p);
    else if (k == "l_unlocked")
      l.l_unlocked = Bool(f, p);
    else if (k == "l_cleared")
      l.l_cleared = Bool(f, p);
    else if (k == "stars")
      l.stars = Int(f, p);
    else if (k == "l_stars")
      l.l_stars = Ints(f, p);
    else
      return false;
    return true;
  });
}
void Read(ChapterData& c, const Json& v, const std::string& path) {
  Fields(v, path, [&](const std::string& k, const Json& f, const std::string& p) {
    if (k == "c_chapterName")
      c.c_chapterName = String(f, p);
    else if (k == "c_id")
      c.c_id = Int(f, p);
    else if (k == "c_sceneName")
      c.c_sceneName = String(f, p);
    else if (k == "c_unlocked")
      c.c_unlocked = Bool(f, p);
    else if (k == "c_cleared")
      c.c_cleared = Bool(f, p);
    else if (k == "c_init")
      c.c_init = Bool(f, p);
    else if (k == "c_cash")
      c.c_cash = Int(f, p);
    else if (k == "c_lastSelected")
      c.c_lastSelected = Int(f, p);
    else if (k == "c_levels")
      c.c_levels = Records<LevelData>(f, p);
    else
      return false;
    return true;
  });
}
void Read(GameSettings& s, const Json& v, const std::string& path) {
  Fields(v, path, [&](const std::string& k, const Json& f, const std::string& p) {
    if (k == "quality")
      s.quality = Int(f, p);
    else if (k == "fps")
      s.fps = Int(f, p);
    else if (k == "music")
      s.music = Bool(f, p);
    else if (k == "sfx")
      s.sfx = Bool(f, p);
    else
      return false;
    return true;
  });
}
void Read(PlayerData& pd, const Json& v, const std::string& path) {
  Fields(v, path, [&](const std::string& k, const Json& f, const std::string& p) {
    if (k == "playerName") {
      pd.playerName = String(f, p);
    } else if (k == "playerData") {
      // The reset is needed because a new PlayerData already holds the default wallet; without it
      // null would leave 4000 cash in place.
      if (f.is_null()) {
        pd.playerData.reset();
      } else {
        if (!f.is_object()) Fail(p, "an object of amounts or null", f);
        // The given object replaces the default wallet and is not merged into it: {"cash": 5}
        // leaves no "gold" or "spins". Its keys do not pass through Fields, so one starting with
        // "_" is an ordinary entry here.
        StringIntDictionary wallet;
        for (const auto& [key, amount] : f.items())
          wallet.Add(key, Int(amount, p + "." + key));
        pd.playerData = std::move(wallet);
      }
    } else if (k == "playerLevel") {
      pd.playerLevel = Record<LevelSystem>(f, p);
    } else if (k == "characters") {
      pd.characters = Records<Character>(f, p);
    } else if (k == "player_xp") {
      pd.player_xp = Float(f, p);
    } else {
      return false;
    }
    return true;
  });
}

// Stands after the Read overloads because the call in it, like the one in RecordJson, finds only
// those declared before the template.
template <class T>
std::shared_ptr<T> Record(const Json& v, const std::string& path) {
  if (v.is_null()) return nullptr;
  auto out = std::make_shared<T>();
  Read(*out, v, path);
  return out;
}

std::shared_ptr<JetData> JetAt(const GameData& d, const Json& index, const std::string& path) {
  // Missing jets count as zero, so every index is then refused.
  std::size_t count = d.jets ? d.jets->size() : 0;
  // A signed integer is accepted when it is not negative, which covers indexes in a tree built in
  // memory.
  if (!index.is_number_unsigned() && !(index.is_number_integer() && index.get<std::int64_t>() >= 0))
    Fail(path, "an index into jets", index);
  auto i = index.get<std::uint64_t>();
  // Compared as 64-bit before the cast to size_t, so a huge index cannot be cut down to a valid
  // one. With 3 jets, 2 is the last index accepted.
  if (i >= count) Fail(path, "an index below " + std::to_string(count) + " (the number of jets)", index);
  const auto& jet = (*d.jets)[static_cast<std::size_t>(i)];
  if (!jet) Fail(path, "the index of a jet that is not null", index);
  return jet;
}

std::shared_ptr<GameData> ReadGameData(const Json& v) {
  auto d = std::make_shared<GameData>();
  // Points into `v` and stays null when the field is missing, which differs from a field holding
  // JSON null.
  const Json* selected = nullptr;
  Fields(v, "$", [&](const std::string& k, const Json& f, const std::string& p) {
    if (k == "version")
      d->version = Float(f, p);
    else if (k == "wheelPrizes")
      d->wheelPrizes = Ints(f, p);
    else if (k == "selectedJetIndex")
      d->selectedJetIndex = Int(f, p);
    else if (k == "selectedLevelIndex")
      d->selectedLevelIndex = Int(f, p);
    else if (k == "selectedChapterIndex")
      d->selectedChapterIndex = Int(f, p);
    else if (k == "gameInit")
      d->gameInit = Bool(f, p);
    else if (k == "musicOn")
      d->musicOn = Bool(f, p);
    else if (k == "soundOn")
      d->soundOn = Bool(f, p);
    else if (k == "isGyro")
      d->isGyro = Bool(f, p);
    else if (k == "player")
      d->player = Record<PlayerData>(f, p);
    else if (k == "jets")
      d->jets = Records<JetData>(f, p);
    else if (k == "selectedJet")
      selected = &f;
    else if (k == "chapters")
      d->chapters = Records<ChapterData>(f, p);
    else if (k == "settings")
      d->settings = Record<GameSettings>(f, p);
    else if (k == "currentRewardIndex")
      d->currentRewardIndex = Int(f, p);
    else if (k == "currentwheelPrize")
      d->currentwheelPrize = Int(f, p);
    else
      return false;
    return true;
  });

  // The selected jet is resolved last: it may name an entry of `jets`, wherever that stands.
  auto shared = v.find("_selectedJetSharedIndex");
  // A non-null meta index decides the jet. A missing or null `selectedJet` beside it is accepted,
  // and the index still applies.
  if (shared != v.end() && !shared->is_null()) {
    d->selectedJet = JetAt(*d, *shared, "$._selectedJetSharedIndex");
    if (selected && !selected->is_null()) {
      // Each jets entry was read into a record of its own, so comparing the pointers compares the
      // two indexes.
      if (selected->is_number()) {
        if (JetAt(*d, *selected, "$.selectedJet") != d->selectedJet)
          throw JsonError{"$.selectedJet", "names another jet than _selectedJetSharedIndex"};
      } else {
        // Members left out of the object count as their defaults, so a partial object matches only
        // if the entry has those defaults too.
        auto given = Record<JetData>(*selected, "$.selectedJet");
        if (!given || !SameValues(*given, *d->selectedJet))
          throw JsonError{"$.selectedJet", "differs from the jets entry that _selectedJetSharedIndex names"};
      }
    }
  } else if (selected && selected->is_number()) {
    // A number shares the entry even when the meta field is an explicit null.
    d->selectedJet = JetAt(*d, *selected, "$.selectedJet");
  } else if (selected) {
    d->selectedJet = Record<JetData>(*selected, "$.selectedJet");
    // Comparing with end() tells a missing meta field from an explicit null: only the missing one
    // starts the search for an equal entry.
    if (d->selectedJet && shared == v.end() && d->jets) {
      for (const auto& jet : *d->jets) {
        if (jet && SameValues(*jet, *d->selectedJet)) {
          // Dropping the separate copy for the entry itself makes both fields one record again.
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
  j["_rootType"] = "GameData";
  auto shared = SelectedJetSharedIndex(data);
  // Null is written out, not omitted, so that reading the dump keeps a separate but equal jet
  // separate.
  j["_selectedJetSharedIndex"] = shared ? Json(*shared) : Json(nullptr);
  if (data.player && data.player->playerData)
    j["_playerDataComparer"] = std::string(nrbf::kComparerClass);
  else
    j["_playerDataComparer"] = nullptr;
  j["version"] = FloatJson(data.version);
  j["wheelPrizes"] = IntsJson(data.wheelPrizes);
  // Written and read as a plain number; nothing here ties it to the record in `selectedJet`.
  j["selectedJetIndex"] = data.selectedJetIndex;
  j["selectedLevelIndex"] = data.selectedLevelIndex;
  j["selectedChapterIndex"] = data.selectedChapterIndex;
  j["gameInit"] = data.gameInit;
  j["musicOn"] = data.musicOn;
  j["soundOn"] = data.soundOn;
  j["isGyro"] = data.isGyro;
  j["player"] = RecordJson(data.player);
  j["jets"] = RecordsJson(data.jets);
  // Written in full even when it is shared. After editing the jets entry in a dump, this copy must
  // be changed as well, or reading fails because the two differ.
  j["selectedJet"] = RecordJson(data.selectedJet);
  j["chapters"] = RecordsJson(data.chapters);
  j["settings"] = RecordJson(data.settings);
  j["currentRewardIndex"] = data.currentRewardIndex;
  j["currentwheelPrize"] = data.currentwheelPrize;
  return j;
}

std::string GameDataToJsonText(const GameData& data) {
  // Replaced bytes do not come back, so a string with invalid UTF-8 reads back changed.
  return GameDataToJson(data).dump(2, ' ', false, Json::error_handler_t::replace);
}

GameDataJsonResult GameDataFromJson(const nlohmann::ordered_json& json) {
  try {
    // An empty error string goes with the tree. The readers check a value's type before fetching
    // it, so a mismatch surfaces as a JsonError and not as an exception of the JSON library.
    return {ReadGameData(json), {}};
  } catch (const JsonError& e) {
    return {nullptr, "at " + e.path + ": " + e.what};
  }
}

GameDataJsonResult GameDataFromJsonText(std::string_view text) {
  Json json;
  try {
    json = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {  // parse errors, and numbers too large for a double
    return {nullptr, std::string("not JSON: ") + e.what()};
  }
  // Outside the try block, so malformed text reports "not JSON:" while a well-formed but wrong
  // tree reports "at" and a path.
  return GameDataFromJson(json);
}

}  // namespace game

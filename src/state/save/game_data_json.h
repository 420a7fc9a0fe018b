#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "state/save/game_data.h"

// The tree as JSON: the format of `save dump` and of the configured starting tree.
//
// An object per record with its fields in declaration order (the private one included), arrays as
// arrays, none as null, the wallet as an object in entry order. Floats print as their shortest exact
// form (400, 0.1), integral ones without a decimal point; NaN and the infinities as the strings "NaN",
// "Infinity" and "-Infinity". Three meta fields come first: "_rootType" ("GameData"),
// "_selectedJetSharedIndex" (the index in `jets` of the record `selectedJet` is, or null when it is
// none of them) and "_playerDataComparer" (the wallet's comparer type, null without a wallet).
//
// Reading back:
// - a missing field keeps the constructor default, so a starting tree without a wallet gets the
//   default wallet; an unknown field is an error; fields whose names start with "_" are ignored,
//   except "_selectedJetSharedIndex";
// - `selectedJet` shares its `jets` entry when "_selectedJetSharedIndex" names it (a `selectedJet`
//   given beside it must then be equal to that entry), when `selectedJet` is an index into `jets`, or,
//   without the meta field, when it is an object equal to an entry (the first such entry); an explicit
//   "_selectedJetSharedIndex": null keeps an equal object separate.
namespace game {

nlohmann::ordered_json GameDataToJson(const GameData& data);
// Pretty-printed with a 2-space indent; invalid UTF-8 in strings is replaced, never thrown.
std::string GameDataToJsonText(const GameData& data);

// Either a tree or one line: the JSON path and what was expected there, e.g.
// "at $.chapters[2].c_levels[0].stars: expected a 32-bit integer, got \"three\"".
struct GameDataJsonResult {
  std::shared_ptr<GameData> data;
  std::string error;
  bool ok() const { return data != nullptr; }
};

GameDataJsonResult GameDataFromJson(const nlohmann::ordered_json& json);
GameDataJsonResult GameDataFromJsonText(std::string_view text);

}  // namespace game

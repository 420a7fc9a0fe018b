/*
 * Fixes how GameData is written to and read from JSON, and how it is cloned and compared. A parse
 * yields either a tree or an error that names the path of the bad value. Fields that are left out
 * keep what the constructors set, so tests can use very small documents. The delicate part is
 * selectedJet: it may be the very same object as an entry of jets, and both the text form and the
 * clone have to preserve that link and not just equal values.
 */
#include "state/save/game_data_json.h"

#include <bit>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "save_test_support.h"
#include "state/save/float_text.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

TEST(SaveJson, MissingFieldsKeepTheConstructorDefaults) {
  // The configured starting tree carries no wallet: the wallet comes from the constructor alone.
  GameDataJsonResult r = GameDataFromJsonText(R"({"version": 2, "player": {"playerName": "New"},
      "chapters": [{"c_levels": [{"l_name": "Level 1"}]}]})");
  ASSERT_TRUE(r.ok()) << r.error;
  const GameData& d = *r.data;
  EXPECT_EQ(d.version, 2.0f);
  EXPECT_TRUE(d.musicOn);
  EXPECT_FALSE(d.soundOn);
  EXPECT_TRUE(d.isGyro);
  ASSERT_TRUE(d.player && d.player->playerData);
  // The player object is present but has no playerData, so the constructor's wallet survives.
  // Replacing nested objects instead of filling them in would lose it.
  EXPECT_EQ(d.player->playerData->Entries(),
            (std::vector<StringIntDictionary::Entry>{{"cash", 4000}, {"gold", 10}, {"spins", 1}}));
  EXPECT_EQ(d.player->player_xp, 400.0f);
  EXPECT_EQ(d.player->playerLevel, nullptr);
  EXPECT_EQ(d.settings->fps, 60);
  EXPECT_EQ((*(*d.chapters)[0]->c_levels)[0]->l_stars, (std::vector<std::int32_t>{0, 0, 0}));
  // A list that was never given is absent, which is different from an empty one.
  EXPECT_FALSE(d.wheelPrizes.has_value());

  // An explicit null counts as a value: it removes the default wallet and settings, where leaving
  // the fields out would have kept them.
  GameDataJsonResult explicitNulls =
      GameDataFromJsonText(R"({"player": {"playerData": null}, "settings": null})");
  ASSERT_TRUE(explicitNulls.ok()) << explicitNulls.error;
  EXPECT_FALSE(explicitNulls.data->player->playerData.has_value());
  EXPECT_EQ(explicitNulls.data->settings, nullptr);
}

TEST(SaveJson, SelectedJetSharesItsEntryWhenTheTreeSaysSo) {
  const std::string jets = R"("jets": [{"jetName": "A"}, {"jetName": "B", "jetNumber": 1}])";
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::size_t> shared;
  };
  // B sits at index 1, and the first four rows are different ways to say that it is the selected
  // one. Without the meta field an equal object is linked by its values; a null meta field turns
  // that matching off, so the same object then stays a separate copy.
  const Case cases[] = {
      {"meta index",
       "{" + jets + R"(, "_selectedJetSharedIndex": 1, "selectedJet": {"jetName": "B", "jetNumber": 1}})", 1},
      {"meta index alone", "{" + jets + R"(, "_selectedJetSharedIndex": 1})", 1},
      {"index", "{" + jets + R"(, "selectedJet": 1})", 1},
      {"equal object", "{" + jets + R"(, "selectedJet": {"jetName": "B", "jetNumber": 1}})", 1},
      {"explicitly separate",
       "{" + jets + R"(, "_selectedJetSharedIndex": null, "selectedJet": {"jetName": "B", "jetNumber": 1}})",
       std::nullopt},
      {"different object", "{" + jets + R"(, "selectedJet": {"jetName": "C"}})", std::nullopt},
  };
  for (const Case& c : cases) {
    GameDataJsonResult r = GameDataFromJsonText(c.text);
    ASSERT_TRUE(r.ok()) << c.name << ": " << r.error;
    EXPECT_EQ(SelectedJetSharedIndex(*r.data), c.shared) << c.name;
    // Holds for the row with the index alone too: the jets entry itself becomes the selected jet.
    EXPECT_NE(r.data->selectedJet, nullptr) << c.name;
  }
}

TEST(SaveJson, ErrorsNameThePathAndWhatWasExpected) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Numbers are neither cut nor wrapped to fit: 1.5 is refused as an integer, 3000000000 lies
  // above 2147483647, and 1e300 is a valid double but too large for a float. 1e999 does not even
  // fit a double, so the parser rejects it before any field is looked at.
  const Case cases[] = {
      {R"([])", "at $: expected an object, got []"},
      {R"({"version": "two"})", "at $.version: expected a 32-bit float, got \"two\""},
      {R"({"version": 1e300})", "at $.version: expected a 32-bit float"},
      {R"({"chapters": [{"c_levels": [{"stars": "three"}]}]})",
       "at $.chapters[0].c_levels[0].stars: expected a 32-bit integer, got \"three\""},
      {R"({"selectedJetIndex": 3000000000})",
       "at $.selectedJetIndex: expected a 32-bit integer, got 3000000000"},
      {R"({"selectedJetIndex": 1.5})", "at $.selectedJetIndex: expected a 32-bit integer, got 1.5"},
      {R"({"player": {"playerData": {"cash": "lots"}}})",
       "at $.player.playerData.cash: expected a 32-bit integer"},
      {R"({"player": {"nmae": "x"}})", "at $.player.nmae: unknown field"},
      {R"({"musicOn": 1})", "at $.musicOn: expected true or false, got 1"},
      {R"({"jets": [{"ID": 7}]})", "at $.jets[0].ID: expected a string or null, got 7"},
      {R"({"jets": [{}], "_selectedJetSharedIndex": 5})",
       "at $._selectedJetSharedIndex: expected an index below 1 (the number of jets), got 5"},
      {R"({"jets": [{}], "_selectedJetSharedIndex": 0, "selectedJet": {"jetNumber": 4}})",
       "at $.selectedJet: differs from the jets entry that _selectedJetSharedIndex names"},
      {R"({"version": )", "not JSON: "},
      {R"({"version": 1e999})", "not JSON: "},
  };
  for (const Case& c : cases) {
    GameDataJsonResult r = GameDataFromJsonText(c.text);
    EXPECT_FALSE(r.ok()) << c.text;
    // Looks for a fragment, so the wording around it may change without breaking the test.
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << "\n  got: " << r.error;
  }
}

// Floats print as their shortest exact form and read back bit for bit.
TEST(SaveJson, FloatsPrintShortAndReadBackExactly) {
  struct Case {
    float value;
    const char* text;
  };
  // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already 16777216 before it
  // is printed. Negative zero keeps a decimal part and its sign. JSON has no numbers for infinity
  // and NaN, so they are written as strings, hence the inner quotes.
  const Case cases[] = {{400.0f, "400"},
                        {2.0f, "2"},
                        {0.1f, "0.1"},
                        {2.5f, "2.5"},
                        {-0.0f, "-0.0"},
                        {1e-45f, "1e-45"},
                        {3.4028235e38f, "3.4028235e+38"},
                        {16777217.0f, "16777216"},
                        {std::numeric_limits<float>::infinity(), "\"Infinity\""},
                        {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""}};
  for (const Case& c : cases) {
    GameData d;
    // player_xp merely serves as a float field to carry the value through a whole document.
    d.player->player_xp = c.value;
    Json j = GameDataToJson(d);
    EXPECT_EQ(j["player"]["player_xp"].dump(), c.text) << c.text;
    GameDataJsonResult back = GameDataFromJsonText(GameDataToJsonText(d));
    ASSERT_TRUE(back.ok()) << back.error;
    float got = back.data->player->player_xp;
    // NaN never equals itself, so it is tested by kind. The others are compared by bits, because
    // -0.0 == 0.0 holds and would hide a lost sign.
    if (std::isnan(c.value))
      EXPECT_TRUE(std::isnan(got));
    else
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(c.value)) << c.text;
  }
  EXPECT_EQ(FloatText(2.0f), "2");
  EXPECT_EQ(FloatText(2.5f), "2.5");
  // FloatText gives the bare word; the quotes seen in the table above belong to the JSON string.
  EXPECT_EQ(FloatText(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(SaveJson, DumpReadsBackToTheSameTree) {
  auto tree = test::SampleTree(3, 4, 5, /*selected=*/2);
  (*tree->jets)[4] = nullptr;
  // Together with the null jet set above, this checks that missing parts come back as missing and
  // not as defaults.
  tree->player->playerName.reset();
  GameDataJsonResult back = GameDataFromJsonText(GameDataToJsonText(*tree));
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_TRUE(SameValues(*tree, *back.data));
  // Equal values alone would not show that the selected jet is still the same object as entry 2.
  EXPECT_EQ(SelectedJetSharedIndex(*back.data), std::optional<std::size_t>(2));
}

TEST(SaveData, CloneIsDeepAndKeepsTheSelectedJetShared) {
  auto tree = test::SampleTree(2, 3, 4, /*selected=*/1);
  auto copy = CloneGameData(*tree);
  EXPECT_TRUE(SameValues(*tree, *copy));
  ASSERT_EQ(SelectedJetSharedIndex(*copy), std::optional<std::size_t>(1));
  // The link must stay inside the copy. Pointing at the original's jet would give equal values but
  // let edits leak from one tree to the other.
  EXPECT_NE(copy->selectedJet, tree->selectedJet);
  copy->selectedJet->bought = true;
  (*(*copy->chapters)[0]->c_levels)[0]->stars = 3;
  copy->player->playerData->Set("cash", 1);
  // Set through selectedJet and read through the list, so both must be one object in the copy,
  // while the original's jet stays unbought.
  EXPECT_TRUE((*copy->jets)[1]->bought);
  EXPECT_FALSE(tree->selectedJet->bought);
  EXPECT_NE((*(*tree->chapters)[0]->c_levels)[0]->stars, 3);
  EXPECT_EQ(*tree->player->playerData->Find("cash"), 4000);
}

TEST(SaveData, GetJetByIdFindsTheFirstExactName) {
  auto tree = test::SampleTree(1, 1, 3);
  (*tree->jets)[2]->jetName = "Jet2";
  // Names count from Jet1, so entry 1 is already Jet2 and the rename above makes entry 2 a
  // duplicate. The earlier entry wins.
  EXPECT_EQ(tree->GetJetByID("Jet2"), (*tree->jets)[1]);
  EXPECT_EQ(tree->GetJetByID("jet2"), nullptr);
  EXPECT_EQ(tree->GetJetByID("Jet9"), nullptr);
  // No list at all must give null in the same way as a list without a match.
  tree->jets.reset();
  EXPECT_EQ(tree->GetJetByID("Jet1"), nullptr);
}

}  // namespace
}  // namespace game

// Built against the save library compiled with SKYLARK_SAVE_TEST_FIELD, which gives LevelData one
// more field (l_bestPilot, a string between l_cleared and stars) in exactly two places: its member
// and its line in LevelData::Fields(). Nothing else of the codecs knows of it, yet it is stored,
// read, dumped, parsed, compared and copied like every other field.
#include <gtest/gtest.h>

#include "save_test_support.h"
#include "state/save/game_data_json.h"
#include "state/save/nrbf_reader.h"
#include "state/save/nrbf_writer.h"

#ifndef SKYLARK_SAVE_TEST_FIELD
#error "this test needs the save library built with SKYLARK_SAVE_TEST_FIELD"
#endif

namespace game {
namespace {

// Levels with a pilot, with none, and two levels of one chapter with the same pilot (one string
// object in the file, as for every string field of records in one array).
std::shared_ptr<GameData> TreeWithPilots() {
  auto tree = test::SampleTree(2, 3, 2);
  auto& levels = *(*tree->chapters)[0]->c_levels;
  levels[0]->l_bestPilot = "Maverick";
  levels[2]->l_bestPilot = "Maverick";
  (*(*tree->chapters)[1]->c_levels)[1]->l_bestPilot = "";
  return tree;
}

LevelData& Level(GameData& d, std::size_t chapter, std::size_t level) {
  return *(*(*d.chapters)[chapter]->c_levels)[level];
}

TEST(SaveExtraField, RoundTripsThroughTheBinaryFile) {
  auto tree = TreeWithPilots();
  std::string bytes = NrbfWriter::Write(*tree);
  EXPECT_NE(bytes.find("l_bestPilot"), std::string::npos) << "the class metadata names the new member";
  EXPECT_EQ(bytes.find("Maverick"), bytes.rfind("Maverick")) << "one string object for one chapter's levels";

  NrbfReadResult r = NrbfReader::Read(bytes);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(SameValues(*tree, *r.data));
  EXPECT_EQ(Level(*r.data, 0, 0).l_bestPilot, "Maverick");
  EXPECT_EQ(Level(*r.data, 0, 1).l_bestPilot, std::nullopt);
  EXPECT_EQ(Level(*r.data, 1, 1).l_bestPilot, "");
  EXPECT_EQ(Level(*r.data, 0, 0).stars, Level(*tree, 0, 0).stars) << "the fields after it keep their place";
  EXPECT_EQ(NrbfWriter::Write(*r.data), bytes);
}

TEST(SaveExtraField, RoundTripsThroughJsonInItsPlace) {
  auto tree = TreeWithPilots();
  nlohmann::ordered_json j = GameDataToJson(*tree);
  const auto& level = j["chapters"][0]["c_levels"][0];
  std::vector<std::string> keys;
  for (const auto& [key, value] : level.items())
    keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"l_name", "l_id", "l_unlocked", "l_cleared", "l_bestPilot",
                                            "stars", "l_stars"}));
  EXPECT_EQ(level["l_bestPilot"], "Maverick");
  EXPECT_TRUE(j["chapters"][0]["c_levels"][1]["l_bestPilot"].is_null());

  GameDataJsonResult back = GameDataFromJsonText(GameDataToJsonText(*tree));
  ASSERT_TRUE(back.ok()) << back.error;
  EXPECT_TRUE(SameValues(*tree, *back.data));

  GameDataJsonResult wrongType =
      GameDataFromJsonText(R"({"chapters": [{"c_levels": [{"l_bestPilot": 3}]}]})");
  EXPECT_EQ(wrongType.error, "at $.chapters[0].c_levels[0].l_bestPilot: expected a string or null, got 3");
}

TEST(SaveExtraField, EqualityAndCopyKnowTheField) {
  auto tree = TreeWithPilots();
  auto copy = CloneGameData(*tree);
  EXPECT_TRUE(SameValues(*tree, *copy));
  EXPECT_EQ(Level(*copy, 0, 0).l_bestPilot, "Maverick");

  for (NullableString other : {NullableString("Goose"), NullableString(""), NullableString()}) {
    Level(*copy, 0, 0).l_bestPilot = other;
    EXPECT_FALSE(SameValues(*tree, *copy)) << other.value_or("(none)");
  }
}

// The shipped files have six LevelData members; this build expects seven and says so.
TEST(SaveExtraField, TheReaderChecksTheDescribedLayout) {
  NrbfReadResult r = NrbfReader::Read(test::ReadBytes(test::FixturePath("small.bin")));
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error.find("class LevelData has 6 members, expected 7"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace game

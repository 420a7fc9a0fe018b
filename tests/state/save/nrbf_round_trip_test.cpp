/*
 * Checks that reading and writing a save lose nothing. The fixtures are compared in both
 * directions: bytes to JSON through NrbfReader, and JSON to bytes through NrbfWriter. Trees built
 * in memory then go through the writer and back through the reader to cover shapes such as missing
 * lists, long runs of nulls and an empty wallet. Values alone are not enough: whether selectedJet
 * is the same object as an entry of `jets` must survive too.
 */
#include <gtest/gtest.h>

#include "save_test_support.h"
#include "state/save/game_data_json.h"
#include "state/save/nrbf_reader.h"
#include "state/save/nrbf_writer.h"

namespace game {
namespace {

using test::FixtureJson;
using test::FixturePath;
using test::ReadBytes;

// The parameter is a fixture's base name, which selects both its .bin file and its JSON tree.
class SaveFixtures : public ::testing::TestWithParam<const char*> {};

// The formatter's files read to every value: the dump of what we read is the fixture's own JSON
// tree, meta fields, field order and float forms included.
TEST_P(SaveFixtures, ReadToEveryValue) {
  std::string bytes = ReadBytes(FixturePath(std::string(GetParam()) + ".bin"));
  NrbfReadResult r = NrbfReader::Read(bytes);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(GameDataToJson(*r.data), FixtureJson(GetParam()));
  // Stops the test before the index below when there is no jet to look at.
  ASSERT_TRUE(r.data->jets && !r.data->jets->empty());
  // Compares pointers, so an equal copy would fail.
  EXPECT_EQ(r.data->selectedJet, (*r.data->jets)[0]) << "selectedJet and jets[0] are one record";
}

TEST_P(SaveFixtures, WriterReproducesTheBytesFromTheJsonTree) {
  GameDataJsonResult tree = GameDataFromJson(FixtureJson(GetParam()));
  ASSERT_TRUE(tree.ok()) << tree.error;
  std::string expected = ReadBytes(FixturePath(std::string(GetParam()) + ".bin"));
  std::string written = NrbfWriter::Write(*tree.data);
  // Equal sizes keep the index below inside both strings, and the loop then names the first
  // differing offset instead of printing two binary strings.
  ASSERT_EQ(written.size(), expected.size());
  for (std::size_t i = 0; i < written.size(); ++i)
    ASSERT_EQ(written[i], expected[i]) << "first difference at byte 0x" << std::hex << i;
}

INSTANTIATE_TEST_SUITE_P(SaveFiles, SaveFixtures, ::testing::Values("small", "default"));

// Mixes an empty list, missing lists, a missing string and an ID that shares its text with
// jetName, since each can be written differently from a plain value.
TEST(SaveRoundTrip, SeveralChaptersKeepEveryValueAndTheSelectedJetSharing) {
  auto tree = test::SampleTree(4, 7, 6, /*selected=*/3);
  (*tree->chapters)[1]->c_levels->clear();
  (*tree->chapters)[2]->c_levels.reset();
  (*(*tree->chapters)[3]->c_levels)[2]->l_stars.reset();
  (*tree->chapters)[3]->c_sceneName.reset();
  (*tree->jets)[1]->ID = (*tree->jets)[1]->jetName;
  tree->player->playerLevel.reset();
  tree->settings->fps = 30;

  std::string bytes = NrbfWriter::Write(*tree);
  NrbfReadResult r = NrbfReader::Read(bytes);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(SameValues(*tree, *r.data)) << GameDataToJsonText(*r.data);
  EXPECT_EQ(NrbfWriter::Write(*r.data), bytes) << "writing what was read gives the same file";

  GameData& back = *r.data;
  ASSERT_EQ(SelectedJetSharedIndex(back), std::optional<std::size_t>(3));
  // Changes made through selectedJet must show up in `jets`, which equal values alone would not
  // prove.
  back.selectedJet->bought = true;
  back.selectedJet->jetName = "Renamed";
  EXPECT_TRUE((*back.jets)[3]->bought);
  EXPECT_EQ((*back.jets)[3]->jetName, "Renamed");
  EXPECT_EQ(back.GetJetByID("Renamed"), back.selectedJet);
}

// Runs of nulls take the formatter's three shapes (one, up to 255, more); a jet selected outside
// `jets` stays a record of its own.
TEST(SaveRoundTrip, NullRunsAndAnUnsharedSelectedJet) {
  // The lengths sit on both sides of each change of shape: 1 against 2, and 255 against 256.
  for (int run : {1, 2, 255, 256, 700}) {
    auto tree = test::SampleTree(1, 1, 2);
    // The run goes in after the first jet, so a jet lost or shifted behind it shows up. The null
    // pushed next adds a separate run at the very end.
    tree->jets->insert(tree->jets->begin() + 1, static_cast<std::size_t>(run), nullptr);
    tree->jets->push_back(nullptr);
    // A copy with equal values but its own identity, which must not be read back as shared.
    tree->selectedJet = std::make_shared<JetData>(*(*tree->jets)[0]);
    NrbfReadResult r = NrbfReader::Read(NrbfWriter::Write(*tree));
    ASSERT_TRUE(r.ok()) << run << ": " << r.error;
    EXPECT_TRUE(SameValues(*tree, *r.data)) << run;
    EXPECT_EQ(SelectedJetSharedIndex(*r.data), std::nullopt) << run;
  }
}

// An empty wallet and no wallet at all are different states and must stay apart.
TEST(SaveRoundTrip, EmptyAndMissingWallet) {
  auto tree = test::SampleTree(1, 1, 1);
  tree->player->playerData->Clear();
  NrbfReadResult r = NrbfReader::Read(NrbfWriter::Write(*tree));
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_TRUE(r.data->player->playerData.has_value());
  EXPECT_TRUE(r.data->player->playerData->Empty());

  tree->player->playerData.reset();
  r = NrbfReader::Read(NrbfWriter::Write(*tree));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_FALSE(r.data->player->playerData.has_value());
}

// A full table grows to a prime of at least twice its size. Three entries fit in 3, the fourth
// needs 7, the eighth 17, the eighteenth 37, the 38th 89 and the 90th 197.
TEST(SaveWriter, HashSizeFollowsThePlatformDictionaryGrowth) {
  struct Case {
    std::size_t entries;
    std::int32_t hashSize;
  };
  for (Case c : {Case{0, 3}, Case{3, 3}, Case{4, 7}, Case{7, 7}, Case{8, 17}, Case{18, 37}, Case{38, 89},
                 Case{90, 197}})
    EXPECT_EQ(NrbfWriter::HashSizeFor(c.entries), c.hashSize) << c.entries << " entries";
}

}  // namespace
}  // namespace game

/*
 * Checks that a save with fewer chapters, levels or jets than the starting tree is filled up from
 * it without losing progress. The first test writes an old save to disk, starts a DataHandler on
 * it and compares the tree in memory and the file with an expected tree built by hand. The second
 * calls GrowToStartingTree directly on binary fixtures and checks its counts, the locks of the
 * added records and the sharing of objects. DataHandler::instance is shared by the whole process,
 * so it is reset before each test and each start.
 */
#include "state/save/save_growth.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/core/log.h"

#include "../support/game_fixture.h"
#include "save/save_test_support.h"
#include "state/data_handler.h"
#include "state/save/game_data_json.h"
#include "state/save/nrbf_reader.h"
#include "state/save/nrbf_writer.h"

using namespace game;

namespace {

// EXPECT records a failure but does not stop, so the data is returned even after a parse error;
// callers that go on to use it need their own ASSERT.
std::shared_ptr<GameData> TreeFromJsonFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  GameDataJsonResult r = GameDataFromJsonText(text.str());
  EXPECT_TRUE(r.ok()) << path << ": " << r.error;
  return r.data;
}

std::shared_ptr<GameData> StartingTree() {
  return TreeFromJsonFile(SKYLARK_SOURCE_DIR "/content/resources/StartingGameData.json");
}

std::shared_ptr<GameData> FixtureTree(const char* bin) {
  NrbfReadResult r = NrbfReader::Read(test::ReadBytes(test::FixturePath(bin)));
  EXPECT_TRUE(r.ok()) << bin << ": " << r.error;
  return r.data;
}

// Counts log lines that contain the text anywhere, so a short start such as "save grown" matches
// whatever numbers follow it.
int Said(const platform::log::Capture& capture, const std::string& text) {
  int n = 0;
  for (const auto& line : capture.Lines())
    n += line.text.find(text) != std::string::npos ? 1 : 0;
  return n;
}

class SaveGrowthTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    DataHandler::instance.Reset();
  }
  // Dropping the old instance first makes the new component act as the next launch of the game,
  // which reads the save file again.
  DataHandler* StartHandler() {
    DataHandler::instance.Reset();
    return world.CreateScene("Boot").CreateObject("DataHandler").AddComponent<DataHandler>();
  }
  std::filesystem::path SaveFile() const { return dataDir / "GameData_1"; }
};

// A save from the three-chapter build, with all its progress: loading it gives the five chapters of
// this build, the new ones opened only as far as the old progress earns, and nothing else changed.
TEST_F(SaveGrowthTest, AThreeChapterSaveLoadsWithFiveChaptersAndKeepsItsProgress) {
  for (bool chapter3Cleared : {true, false}) {
    SCOPED_TRACE(chapter3Cleared ? "chapter 3 cleared" : "chapter 3 not cleared");
    std::shared_ptr<GameData> old =
        TreeFromJsonFile(SKYLARK_FIXTURES_DIR "/saves/three_chapters_cleared.json");
    ASSERT_TRUE(old && old->chapters);
    ASSERT_EQ(old->chapters->size(), 3u);
    // The flag of the chapter and that of its fifth level are cleared together, so the save does
    // not contradict itself.
    if (!chapter3Cleared) {
      (*old->chapters)[2]->c_cleared = false;
      (*(*old->chapters)[2]->c_levels)[4]->l_cleared = false;
    }
    // The first round leaves a grown save here, so the second must put its own old save in place
    // before starting.
    std::filesystem::remove(SaveFile());
    {
      // The inner block closes the stream, which flushes it, before the bytes are read back and
      // the handler starts.
      std::ofstream out(SaveFile(), std::ios::binary);
      out << NrbfWriter::Write(*old);
    }
    const std::string oldBytes = test::ReadBytes(SaveFile());

    platform::log::Capture capture;
    DataHandler* handler = StartHandler();
    ASSERT_NE(handler->data, nullptr);
    const GameData& now = *handler->data;

    std::shared_ptr<GameData> expected = CloneGameData(*old);
    std::shared_ptr<GameData> starting = StartingTree();
    ASSERT_EQ(starting->chapters->size(), 5u);
    // The expected tree is the old save plus chapters 4 and 5 (indexes 3 and 4) of the starting
    // tree. Chapter 4 is unlocked only if chapter 3 was cleared; chapter 5 keeps the lock state it
    // has in the starting tree.
    for (std::size_t c = 3; c < 5; ++c)
      expected->chapters->push_back(CloneGameData(*starting)->chapters->at(c));
    (*expected->chapters)[3]->c_unlocked = chapter3Cleared;
    EXPECT_FALSE((*starting->chapters)[3]->c_unlocked) << "new players start with chapter 4 locked";
    EXPECT_TRUE(SameValues(now, *expected)) << GameDataToJsonText(now);
    EXPECT_EQ(handler->GetData("cash"), 23456);
    EXPECT_EQ(capture.Count(platform::log::Level::Error), 0);
    EXPECT_EQ(Said(capture, "save grown to this version's content: 2 chapters, 0 levels, 0 jets added"), 1);

    // The grown tree is what the file now holds, and the next start adds nothing more.
    EXPECT_NE(test::ReadBytes(SaveFile()), oldBytes);
    NrbfReadResult onDisk = NrbfReader::Read(test::ReadBytes(SaveFile()));
    ASSERT_TRUE(onDisk.ok());
    EXPECT_TRUE(SameValues(*onDisk.data, *expected));
    // A separate capture keeps the line logged by the first start out of this count.
    platform::log::Capture again;
    handler = StartHandler();
    EXPECT_TRUE(SameValues(*handler->data, *expected));
    EXPECT_EQ(Said(again, "save grown"), 0);
  }
}

// The reference fixtures: a bigger save loses nothing; a one-level save gets the rest behind its own
// records, and a level after a cleared one opens.
TEST_F(SaveGrowthTest, FixturesGrowOnlyWhereTheyLackRecords) {
  std::shared_ptr<GameData> starting = StartingTree();
  std::shared_ptr<GameData> big = FixtureTree("default.bin");
  // Growing changes its first argument in place, so a copy is needed to tell afterwards what was
  // there before.
  std::shared_ptr<GameData> before = CloneGameData(*big);
  EXPECT_FALSE(GrowToStartingTree(*big, *starting).Grew());
  EXPECT_TRUE(SameValues(*big, *before));

  std::shared_ptr<GameData> small = FixtureTree("small.bin");
  before = CloneGameData(*small);
  const SaveGrowth grown = GrowToStartingTree(*small, *starting);
  // The fixture has one chapter, and 1 + 4 gives the 5 checked below. It also has one jet, so the
  // jets added are those of the starting tree less one.
  EXPECT_EQ(grown.chapters, 4);
  EXPECT_EQ(grown.levels, 5);
  EXPECT_EQ(grown.jets, static_cast<int>(starting->jets->size()) - 1);
  ASSERT_EQ(small->chapters->size(), 5u);
  const ChapterData& first = *(*small->chapters)[0];
  EXPECT_TRUE(*first.c_chapterName == *(*before->chapters)[0]->c_chapterName);
  EXPECT_EQ((*first.c_levels)[0]->stars, 2) << "its own level is untouched";
  EXPECT_TRUE((*first.c_levels)[1]->l_unlocked) << "follows a cleared level";
  EXPECT_FALSE((*first.c_levels)[2]->l_unlocked);
  EXPECT_FALSE((*small->chapters)[1]->c_unlocked) << "chapter 1 of the fixture is not cleared";
  // This compares pointers, not values: a copied jet would look equal, but later changes to it
  // would no longer reach the list.
  EXPECT_EQ(small->selectedJet, (*small->jets)[0]) << "the shared jet stays shared";
  // Nothing of the starting tree is shared: changing the grown save leaves it as it was.
  (*small->chapters)[4]->c_unlocked = true;
  EXPECT_FALSE((*starting->chapters)[4]->c_unlocked);
}

}  // namespace

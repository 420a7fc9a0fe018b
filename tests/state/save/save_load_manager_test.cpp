/*
 * Runs the save manager against real files in a temporary directory and checks what each start,
 * save and load leaves on disk, in memory and in the log. A start picks the file from the version
 * of the configured tree and then writes that tree, adopts the stored one, or falls back to the
 * backup or to the starting tree. Later saves and loads work on the file that start chose, so a
 * test calls Start before it saves or loads by the current name. The chosen file name, the durable
 * switch and the simulated write failure are static state that outlives a test, so the fixture
 * sets them again around each one.
 */
#include "state/save_load_manager.h"

#include <cerrno>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/io/file_io.h"

#include "save_test_support.h"
#include "state/save/nrbf_reader.h"

namespace game {
namespace {

using platform::log::Level;
namespace fs = std::filesystem;

class SaveLoadManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::app::SetDataDirectory(dir_.path());
    SaveLoadManager::fileName = "GameData_";
    // Durable writes stay off for the whole fixture; DurableWritesSaveAsWell is the one test here
    // that turns them on, and TearDown restores them for whatever runs next in the process.
    SaveLoadManager::SetDurableWrites(false);
  }
  void TearDown() override {
    SaveLoadManager::SetDurableWrites(true);
    // Zero lifts the simulated failure. A failed ASSERT can leave a test while an error code is
    // still set, and without this the saves of later tests would be refused too.
    platform::files::SimulateWriteFailure(0);
  }

  fs::path File(const std::string& name) const { return dir_.path() / name; }
  // ReadBytes throws when the file cannot be opened, so comparing with a missing file fails the
  // test instead of passing as an empty string.
  std::string Bytes(const std::string& name) const { return test::ReadBytes(File(name)); }

  // A new run of the game: the file name is forgotten and the configured tree is adopted anew.
  StartOutcome Start(std::shared_ptr<GameData>& data) {
    // After a start the name already carries the version, such as "GameData_2", so it has to go
    // back to the bare prefix before the version is added again. The tree is passed by reference
    // because an adopted or recovered save takes the place of the configured one.
    SaveLoadManager::fileName = "GameData_";
    return SaveLoadManager::SaveDefualtData(data);
  }

  // Find gives a pointer that is dereferenced unchecked, so the wallet must hold "cash".
  // SampleTree never sets it: the 4000 that many tests expect comes with a new GameData.
  static std::int32_t Cash(const GameData& d) { return *d.player->playerData->Find("cash"); }
  static void SetCash(GameData& d, std::int32_t v) { d.player->playerData->Set("cash", v); }

  // Parses the bytes directly, without going through the manager, so the check neither depends on
  // the manager's state nor adds to its log.
  bool FileReads(const std::string& name) const { return NrbfReader::Read(Bytes(name)).ok(); }
  int TemporaryFiles() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir_.path()))
      n += e.path().filename().string().find(".tmp-") != std::string::npos;
    return n;
  }

  test::TempDir dir_;
  platform::log::Capture log_;
};

TEST_F(SaveLoadManagerTest, FirstRunWritesTheStartingTree) {
  auto data = test::SampleTree(2, 3, 2);
  // The copy is taken before Start, which may replace or change the tree it is given.
  auto starting = CloneGameData(*data);
  EXPECT_EQ(Start(data), StartOutcome::FirstSave);
  EXPECT_EQ(SaveLoadManager::fileName, "GameData_2");
  ASSERT_TRUE(fs::exists(File("GameData_2")));
  auto stored = SaveLoadManager::LoadData();
  ASSERT_NE(stored, nullptr);
  EXPECT_TRUE(SameValues(*stored, *starting));
  // Entries are compared in order: the first three come with a new wallet, and "gems", set by
  // SampleTree, is appended behind them.
  EXPECT_EQ(
      stored->player->playerData->Entries(),
      (std::vector<StringIntDictionary::Entry>{{"cash", 4000}, {"gold", 10}, {"spins", 1}, {"gems", 12}}));
  EXPECT_EQ(log_.Count(Level::Error), 0);
}

TEST_F(SaveLoadManagerTest, SecondRunAdoptsTheStoredTreeUnchanged) {
  auto first = test::SampleTree(1, 2, 1);
  ASSERT_EQ(Start(first), StartOutcome::FirstSave);
  (*(*first->chapters)[0]->c_levels)[1]->stars = 3;
  ASSERT_TRUE(SaveLoadManager::SaveDate(*first));

  // The configured tree grew since; the stored one is adopted as it is, without merging.
  auto second = test::SampleTree(3, 5, 4);
  // SampleTree gives level 1 of chapter 0 (0 + 1) % 4 = 1 star, so the 3 stars found below can
  // only come from the file. Likewise the sizes of 1 are those of the stored tree, not the 3
  // chapters and 4 jets configured here.
  EXPECT_EQ(Start(second), StartOutcome::Adopted);
  ASSERT_EQ(second->chapters->size(), 1u);
  EXPECT_EQ((*(*second->chapters)[0]->c_levels)[1]->stars, 3);
  EXPECT_EQ(second->jets->size(), 1u);
  EXPECT_EQ(log_.Count(Level::Error), 0);
}

TEST_F(SaveLoadManagerTest, RaisedVersionStartsAFreshFileAndLeavesTheOldOne) {
  auto first = test::SampleTree(1, 1, 1);
  ASSERT_EQ(Start(first), StartOutcome::FirstSave);
  SetCash(*first, 9999);
  ASSERT_TRUE(SaveLoadManager::SaveDate(*first));
  const std::string old = Bytes("GameData_2");

  // Version 2.5 leads to a file name that does not exist yet, so this counts as a first save. Cash
  // is 4000 and not 9999 because nothing is carried over from the file of version 2.
  auto raised = test::SampleTree(1, 1, 1, 0, 2.5f);
  EXPECT_EQ(Start(raised), StartOutcome::FirstSave);
  EXPECT_EQ(SaveLoadManager::fileName, "GameData_2.5");
  EXPECT_EQ(Cash(*SaveLoadManager::LoadData()), 4000);
  EXPECT_EQ(Bytes("GameData_2"), old);
}

TEST_F(SaveLoadManagerTest, FileNameIsTheVersionAsTheFloatPrints) {
  EXPECT_EQ(SaveLoadManager::FileNameFor(2.0f), "GameData_2");
  EXPECT_EQ(SaveLoadManager::FileNameFor(2.5f), "GameData_2.5");
  // 0.1f has no exact binary value; the name must use the short form and not digits such as
  // 0.100000001, or the file would not be found under the expected name.
  EXPECT_EQ(SaveLoadManager::FileNameFor(0.1f), "GameData_0.1");
  EXPECT_EQ(SaveLoadManager::FileNameFor(10.0f), "GameData_10");
  EXPECT_EQ(SaveLoadManager::FileNameFor(-1.0f), "GameData_-1");
}

TEST_F(SaveLoadManagerTest, SelectedJetIsOneRecordAfterAWriteAndARead) {
  auto data = test::SampleTree(1, 1, 3, /*selected=*/1);
  ASSERT_EQ(Start(data), StartOutcome::FirstSave);
  auto back = SaveLoadManager::LoadData();
  ASSERT_NE(back, nullptr);
  // Two equal copies would pass a comparison of values. The index is found only if the selected
  // jet and jets[1] are the same object, and the change made through the list must then show
  // through selectedJet. Jet 1 starts out not bought, so the change is visible.
  ASSERT_EQ(SelectedJetSharedIndex(*back), std::optional<std::size_t>(1));
  (*back->jets)[1]->bought = true;
  EXPECT_TRUE(back->selectedJet->bought);
}

TEST_F(SaveLoadManagerTest, ZeroByteFileWithoutBackupStartsFromTheStartingTree) {
  test::WriteBytes(File("GameData_2"), "");
  auto data = test::SampleTree(1, 1, 1);
  EXPECT_EQ(Start(data), StartOutcome::StartedOver);
  EXPECT_EQ(Cash(*data), 4000);
  EXPECT_TRUE(FileReads("GameData_2"));
  EXPECT_FALSE(fs::exists(File("GameData_2.damaged-1"))) << "an empty file holds nothing to keep";
  EXPECT_EQ(log_.Count(Level::Error), 1);
  EXPECT_NE(log_.Lines().back().text.find("the file is empty"), std::string::npos)
      << log_.Lines().back().text;
}

TEST_F(SaveLoadManagerTest, DamagedFileIsRecoveredFromTheBackup) {
  auto data = test::SampleTree(1, 2, 1);
  ASSERT_EQ(Start(data), StartOutcome::FirstSave);
  // Each save turns the previous main file into the backup. Start writes 4000, the save of 5000
  // moves 4000 to the backup, and the save of 6000 moves 5000 there, so a recovery loses exactly
  // one save.
  SetCash(*data, 5000);
  ASSERT_TRUE(SaveLoadManager::SaveDate(*data));
  SetCash(*data, 6000);
  ASSERT_TRUE(SaveLoadManager::SaveDate(*data));  // the backup now holds cash 5000
  std::string damaged = Bytes("GameData_2");
  // Half of the bytes still begin like a proper save, so the damage shows only while reading, and
  // the log names the offset where it was met.
  damaged.resize(damaged.size() / 2);
  test::WriteBytes(File("GameData_2"), damaged);

  auto next = test::SampleTree(1, 2, 1);
  EXPECT_EQ(Start(next), StartOutcome::RecoveredFromBackup);
  EXPECT_EQ(Cash(*next), 5000);
  EXPECT_EQ(Bytes("GameData_2"), Bytes("GameData_2.bak")) << "the main file is restored";
  EXPECT_EQ(Bytes("GameData_2.damaged-1"), damaged) << "the damaged file is kept, not overwritten";
  ASSERT_EQ(log_.Count(Level::Error), 1);
  const std::string& line = log_.Lines().back().text;
  EXPECT_NE(line.find("Save file GameData_2 is unusable (at 0x"), std::string::npos) << line;
  EXPECT_NE(line.find("recovered the previous save from GameData_2.bak"), std::string::npos) << line;
  EXPECT_NE(line.find("kept as GameData_2.damaged-1"), std::string::npos) << line;
}

TEST_F(SaveLoadManagerTest, BothUnusableStartOverAndKeepTheDamagedFile) {
  test::WriteBytes(File("GameData_2"), "not a save");
  test::WriteBytes(File("GameData_2.bak"), "not one either");
  // With number 1 taken, the file set aside now must get number 2, or the older one would be lost.
  test::WriteBytes(File("GameData_2.damaged-1"), "an older one");
  auto data = test::SampleTree(1, 1, 1);
  EXPECT_EQ(Start(data), StartOutcome::StartedOver);
  EXPECT_EQ(Bytes("GameData_2.damaged-2"), "not a save");
  EXPECT_EQ(Bytes("GameData_2.damaged-1"), "an older one");
  EXPECT_TRUE(FileReads("GameData_2"));
  EXPECT_EQ(Cash(*data), 4000);
  ASSERT_EQ(log_.Count(Level::Error), 1);
  EXPECT_NE(log_.Lines().back().text.find("has no usable backup; starting from the starting tree"),
            std::string::npos);
}

TEST_F(SaveLoadManagerTest, ForeignRootIsNoTreeAndIsKeptAsideAtStartUp) {
  auto data = test::SampleTree(1, 1, 1);
  ASSERT_EQ(Start(data), StartOutcome::FirstSave);
  std::string foreign = Bytes("GameData_2");
  foreign[1] = 4;  // the root id now names the PlayerData record
  test::WriteBytes(File("GameData_2"), foreign);
  LoadReport report;
  // The changed file can still be read through, but its root is not a game tree, hence NoTree and
  // not Damaged. At start-up both are treated alike: the file is set aside and the game starts
  // over, as a single save has left no backup.
  EXPECT_EQ(SaveLoadManager::LoadData(&report), nullptr);
  EXPECT_EQ(report.status, LoadStatus::NoTree);

  auto next = test::SampleTree(1, 1, 1);
  EXPECT_EQ(Start(next), StartOutcome::StartedOver);
  EXPECT_EQ(Bytes("GameData_2.damaged-1"), foreign);
}

// A read that finds the file damaged reports it; the next save must not turn the damaged file
// into the backup.
TEST_F(SaveLoadManagerTest, LoadDataReportsDamageAndKeepsTheGoodBackup) {
  auto data = test::SampleTree(1, 1, 1);
  ASSERT_EQ(Start(data), StartOutcome::FirstSave);
  const std::string first = Bytes("GameData_2");
  SetCash(*data, 4100);
  ASSERT_TRUE(SaveLoadManager::SaveDate(*data));
  ASSERT_EQ(Bytes("GameData_2.bak"), first);
  std::string damaged = Bytes("GameData_2");
  // One byte is changed at a known offset, so the message can be checked in full: it must name
  // both the offset 0x59 and the value 0x3f.
  damaged[0x59] = 0x3f;
  test::WriteBytes(File("GameData_2"), damaged);

  LoadReport report;
  EXPECT_EQ(SaveLoadManager::LoadData(&report), nullptr);
  EXPECT_EQ(report.status, LoadStatus::Damaged);
  EXPECT_EQ(report.error, "GameData_2: at 0x59: expected a record type, got 0x3f");
  EXPECT_TRUE(log_.Contains(Level::Error,
                            "Save file GameData_2 is damaged: at 0x59: expected a record type, got 0x3f"));

  // The main file is damaged at this point. Moving it to the backup as usual would destroy the
  // last good copy, so the backup must still hold the first save, with cash 4000, while the new
  // main file holds 4200.
  SetCash(*data, 4200);
  ASSERT_TRUE(SaveLoadManager::SaveDate(*data));
  EXPECT_EQ(Bytes("GameData_2.bak"), first);
  EXPECT_EQ(Cash(*SaveLoadManager::LoadData()), 4200);
}

TEST_F(SaveLoadManagerTest, MissingFileLogsNoDataFileSaved) {
  auto data = test::SampleTree(1, 1, 1);
  ASSERT_EQ(Start(data), StartOutcome::FirstSave);
  fs::remove(File("GameData_2"));
  LoadReport report;
  EXPECT_EQ(SaveLoadManager::LoadData(&report), nullptr);
  EXPECT_EQ(report.status, LoadStatus::Missing);
  EXPECT_TRUE(log_.Contains(Level::Error, "No Data File Saved"));
  // Asking for a file by name is a plain question whether it exists; the error count stays at the
  // 1 logged by the load above.
  EXPECT_EQ(SaveLoadManager::LoadData(std::string("GameData_9")), nullptr);
  EXPECT_EQ(log_.Count(Level::Error), 1) << "a named file that is missing is no error";
}

TEST_F(SaveLoadManagerTest, FullThenReadOnlyDiskKeepsTheOldSaveAndSaysSoOncePerKind) {
  auto data = test::SampleTree(1, 1, 1);
  ASSERT_EQ(Start(data), StartOutcome::FirstSave);
  SetCash(*data, 10);
  ASSERT_TRUE(SaveLoadManager::SaveDate(*data));
  const std::string before = Bytes("GameData_2");
  const std::string path = File("GameData_2").string();

  // The last step repeats ENOSPC after EROFS and must stay silent: the manager remembers each kind
  // of error already reported, not just the latest one.
  const struct {
    int code;
    const char* said;  // nullptr: nothing new is said
  } steps[] = {{ENOSPC, "cannot save progress: %: No space left on device"},
               {ENOSPC, nullptr},
               {EROFS, "cannot save progress: %: Read-only file system"},
               {ENOSPC, nullptr}};
  LoadReport report;
  for (const auto& step : steps) {
    log_.Clear();
    platform::files::SimulateWriteFailure(step.code);
    // The change stays in memory although the save is refused. Cash starts at 10 and rises by 1 in
    // each of the four steps, which gives the 14 expected at the end.
    SetCash(*data, Cash(*data) + 1);
    EXPECT_FALSE(SaveLoadManager::SaveDate(*data));
    EXPECT_EQ(Bytes("GameData_2"), before) << "the old save stays intact";
    EXPECT_EQ(TemporaryFiles(), 0) << "the refused temporary file is removed";
    EXPECT_EQ(SaveLoadManager::LoadData(&report), nullptr) << "a reload would undo the refused change";
    EXPECT_EQ(report.status, LoadStatus::Stale);
    if (step.said) {
      ASSERT_EQ(log_.Lines().size(), 1u);
      std::string want = step.said;
      want.replace(want.find('%'), 1, path);
      EXPECT_EQ(log_.Lines()[0].level, Level::Error);
      EXPECT_EQ(log_.Lines()[0].text, want);
    } else {
      // The message is evaluated only when the check fails, that is when a line exists, so the
      // index never reaches into an empty list.
      EXPECT_TRUE(log_.Lines().empty()) << log_.Lines()[0].text;
    }
  }
  platform::files::SimulateWriteFailure(0);
  log_.Clear();
  ASSERT_TRUE(SaveLoadManager::SaveDate(*data));
  // The second save must add no line, since the return to normal is reported only at the first
  // success after a failure.
  ASSERT_TRUE(SaveLoadManager::SaveDate(*data));
  ASSERT_EQ(log_.Lines().size(), 1u) << "working again is said once";
  EXPECT_EQ(log_.Lines()[0].text, "saving progress works again: " + path);
  EXPECT_EQ(Cash(*SaveLoadManager::LoadData()), 14) << "the tree kept in memory is what gets saved";
}

TEST_F(SaveLoadManagerTest, ADataDirectoryThatCannotBeWrittenKeepsTheGameOnItsStartingTree) {
  // A folder below a plain file refuses every write, even to root, as a read-only disk does.
  std::ofstream(File("plain")) << "x";
  // This replaces the directory set by SetUp; the plain file itself still lies in the temporary
  // directory and is removed with it.
  platform::app::SetDataDirectory(File("plain") / "skylark");
  log_.Clear();
  auto data = test::SampleTree(1, 1, 1);
  EXPECT_EQ(Start(data), StartOutcome::Failed);
  ASSERT_NE(data, nullptr);
  SetCash(*data, 5);
  EXPECT_FALSE(SaveLoadManager::SaveDate(*data));
  EXPECT_EQ(SaveLoadManager::LoadData(), nullptr) << "the tree in memory stays the one that counts";
  // Start and SaveDate both fail for the same reason, so the error is logged once for the two of
  // them.
  ASSERT_EQ(log_.Count(Level::Error), 1) << log_.Lines().back().text;
  EXPECT_EQ(
      log_.Lines().back().text,
      "cannot save progress: " + (File("plain") / "skylark" / "GameData_2").string() + ": Not a directory");
}

TEST_F(SaveLoadManagerTest, DurableWritesSaveAsWell) {
  SaveLoadManager::SetDurableWrites(true);
  auto data = test::SampleTree(1, 1, 1);
  ASSERT_EQ(Start(data), StartOutcome::FirstSave);
  SetCash(*data, 77);
  ASSERT_TRUE(SaveLoadManager::SaveDate(*data));
  EXPECT_EQ(Cash(*SaveLoadManager::LoadData()), 77);
  // Start wrote the first file and SaveDate the second, so a backup must exist and be readable in
  // durable mode too.
  EXPECT_TRUE(FileReads("GameData_2.bak"));
}

}  // namespace
}  // namespace game

// What a save does when the files around it are not what it expects: symlinks, folders on reserved
// names, a save it may not read, bytes after the end. Every case ends with the progress intact.
#include <cerrno>
#include <functional>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/app/app_services.h"
#include "platform/core/log.h"
#include "platform/io/file_io.h"

#include "save_test_support.h"
#include "state/save/nrbf_reader.h"
#include "state/save_load_manager.h"

namespace game {
namespace {

using platform::log::Level;
namespace fs = std::filesystem;

std::int32_t Cash(const GameData& d) {
  return *d.player->playerData->Find("cash");
}
void SetCash(GameData& d, std::int32_t v) {
  d.player->playerData->Set("cash", v);
}

// A save folder and a folder outside it (where planted symlinks point), and the bytes of a good save
// holding 100 cash with an older one of 50 as its backup.
struct Fixture {
  test::TempDir data, outside;
  std::string good;
  fs::path Main() const { return data.path() / "GameData_2"; }
  fs::path In(const std::string& name) const { return data.path() / name; }
  fs::path Victim() const { return outside.path() / "victim"; }

  void SaveTwice() {
    platform::app::SetDataDirectory(data.path());
    SaveLoadManager::fileName = "GameData_";
    auto tree = test::SampleTree(1, 2, 1);
    SetCash(*tree, 50);
    ASSERT_EQ(SaveLoadManager::SaveDefualtData(tree), StartOutcome::FirstSave);
    SetCash(*tree, 100);
    ASSERT_TRUE(SaveLoadManager::SaveDate(*tree));
    good = test::ReadBytes(Main());
    test::WriteBytes(Victim(), "the player's other file");
  }
};

struct Fault {
  const char* name;
  std::function<void(Fixture&)> make;
  StartOutcome start;      // what the next start does
  std::int32_t startCash;  // the cash it plays on (the starting tree has 7)
  Level level;             // of the one line that says what happened; none when `said` is ""
  std::string said;        // "%" stands for the data folder
  bool saves;              // whether a change made in that run reaches the file
  std::function<void(Fixture&)> check = [](Fixture&) {};
};

std::string Lines(const platform::log::Capture& log) {
  std::string all;
  for (const auto& l : log.Lines())
    all += (l.level == Level::Error ? "[error] " : "[info] ") + l.text + "\n";
  return all;
}

TEST(SaveFaults, EveryFaultKeepsTheProgressAndSaysSoOnce) {
  const std::vector<Fault> faults = {
      {"a symlink at the old temporary name",
       [](Fixture& f) { fs::create_symlink(f.Victim(), f.In("GameData_2.tmp")); }, StartOutcome::Adopted, 100,
       Level::Info, "", true,
       [](Fixture& f) { EXPECT_TRUE(fs::is_symlink(fs::symlink_status(f.In("GameData_2.tmp")))); }},
      {"the main file a symlink",
       [](Fixture& f) {
         fs::rename(f.Main(), f.outside.path() / "moved");
         fs::create_symlink(f.outside.path() / "moved", f.Main());
       },
       StartOutcome::Adopted, 100, Level::Info, "", true,
       [](Fixture& f) {
         EXPECT_EQ(test::ReadBytes(f.outside.path() / "moved"), f.good) << "not written through";
       }},
      {"the backup a symlink",
       [](Fixture& f) {
         fs::remove(f.In("GameData_2.bak"));
         fs::create_symlink(f.Victim(), f.In("GameData_2.bak"));
       },
       StartOutcome::Adopted, 100, Level::Info, "", true,
       [](Fixture& f) { EXPECT_FALSE(fs::is_symlink(fs::symlink_status(f.In("GameData_2.bak")))); }},
      {"a folder at the old temporary name", [](Fixture& f) { fs::create_directory(f.In("GameData_2.tmp")); },
       StartOutcome::Adopted, 100, Level::Info, "", true,
       [](Fixture& f) { EXPECT_TRUE(fs::is_directory(f.In("GameData_2.tmp"))) << "left alone"; }},
      {"an empty folder at the backup",
       [](Fixture& f) {
         fs::remove(f.In("GameData_2.bak"));
         fs::create_directory(f.In("GameData_2.bak"));
       },
       StartOutcome::Adopted, 100, Level::Info, "", true,
       [](Fixture& f) {
         EXPECT_TRUE(fs::is_regular_file(f.In("GameData_2.bak"))) << "replaced by the backup";
       }},
      {"a folder with files at the backup",
       [](Fixture& f) {
         fs::remove(f.In("GameData_2.bak"));
         fs::create_directory(f.In("GameData_2.bak"));
         test::WriteBytes(f.In("GameData_2.bak") / "note", "mine");
       },
       StartOutcome::Adopted, 100, Level::Error,
       "cannot keep a backup of progress: %/GameData_2.bak is a folder that is not empty", true,
       [](Fixture& f) { EXPECT_EQ(test::ReadBytes(f.In("GameData_2.bak") / "note"), "mine"); }},
      {"a save this user may not read",
       [](Fixture& f) { platform::files::SimulateReadFailure(f.Main(), EACCES); }, StartOutcome::Unreadable,
       7, Level::Error,
       "Save file GameData_2 exists but cannot be read (cannot open %/GameData_2: Permission denied); "
       "playing on the starting tree, and progress is not being saved",
       false},
      {"bytes after the end record",
       [](Fixture& f) {
         f.good += std::string("\0\0\0", 3);
         test::WriteBytes(f.Main(), f.good);
       },
       StartOutcome::Adopted, 100, Level::Info, "Save file GameData_2: at 0x", true},
      {"a folder at the main name",
       [](Fixture& f) {
         fs::remove(f.Main());
         fs::create_directory(f.Main());
       },
       StartOutcome::RecoveredFromBackup, 50, Level::Error,
       "Save file GameData_2 is unusable (%/GameData_2 is not a regular file); the damaged file is kept as "
       "GameData_2.damaged-1; recovered the previous save from GameData_2.bak",
       true, [](Fixture& f) { EXPECT_TRUE(fs::is_directory(f.In("GameData_2.damaged-1"))); }},
  };

  SaveLoadManager::SetDurableWrites(false);
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    Fixture f;
    f.SaveTwice();
    fault.make(f);
    platform::log::Capture log;

    // The next run: starts, earns twice (each a save and a reload, as a wallet change does).
    SaveLoadManager::fileName = "GameData_";
    auto tree = test::SampleTree(1, 2, 1);
    SetCash(*tree, 7);
    EXPECT_EQ(SaveLoadManager::SaveDefualtData(tree), fault.start);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(Cash(*tree), fault.startCash);
    for (int i = 0; i < 2; ++i) {
      SetCash(*tree, Cash(*tree) + 1);
      EXPECT_EQ(SaveLoadManager::SaveDate(*tree), fault.saves);
      if (auto back = SaveLoadManager::LoadData()) tree = back;
      EXPECT_EQ(Cash(*tree), fault.startCash + i + 1) << "the change stays in memory";
    }

    std::string want = fault.said;
    if (auto at = want.find('%'); at != std::string::npos) want.replace(at, 1, f.data.path().string());
    int told = 0;
    for (const auto& l : log.Lines())
      told += !want.empty() && l.level == fault.level && l.text.find(want) == 0;
    EXPECT_EQ(told, want.empty() ? 0 : 1) << Lines(log);
    EXPECT_EQ(log.Count(Level::Error), fault.level == Level::Error && !want.empty() ? 1 : 0) << Lines(log);

    // The progress on disk: the changes of this run, or the untouched save when it may not be written.
    platform::files::SimulateReadFailure({}, 0);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(f.Main()))) << "the main file is a file, not a link";
    NrbfReadResult onDisk = NrbfReader::Read(test::ReadBytes(f.Main()));
    ASSERT_TRUE(onDisk.ok()) << onDisk.error;
    if (fault.saves)
      EXPECT_EQ(Cash(*onDisk.data), fault.startCash + 2);
    else
      EXPECT_EQ(test::ReadBytes(f.Main()), f.good) << "never written over";
    EXPECT_EQ(test::ReadBytes(f.Victim()), "the player's other file") << "nothing written through a link";
    for (const auto& e : fs::directory_iterator(f.data.path()))
      EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
    fault.check(f);
  }
  SaveLoadManager::SetDurableWrites(true);
}

// The same refusal through real permissions, where they apply: root reads every file, so as root
// the case above (which simulates the refused open) is the one that runs.
TEST(SaveFaults, ASaveWithoutReadPermissionIsNeverWrittenOver) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may read a file of mode 000";
  Fixture f;
  f.SaveTwice();
  ::chmod(f.Main().c_str(), 0);
  platform::log::Capture log;
  SaveLoadManager::fileName = "GameData_";
  auto tree = test::SampleTree(1, 2, 1);
  EXPECT_EQ(SaveLoadManager::SaveDefualtData(tree), StartOutcome::Unreadable);
  EXPECT_FALSE(SaveLoadManager::SaveDate(*tree));
  EXPECT_TRUE(log.Contains(Level::Error, "exists but cannot be read"));
  ::chmod(f.Main().c_str(), 0600);
  EXPECT_EQ(test::ReadBytes(f.Main()), f.good);
}

}  // namespace
}  // namespace game

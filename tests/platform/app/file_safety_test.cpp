// The data folder's files under hostile conditions: a second game on the folder, symlinks planted at
// every name the game writes, leftovers of a killed run.
#include <cerrno>
#include <csignal>
#include <functional>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/analytics/analytics_service.h"
#include "platform/app/app_services.h"
#include "platform/app/data_lock.h"
#include "platform/core/log.h"
#include "platform/input/input_settings_file.h"
#include "platform/io/file_io.h"
#include "platform/prefs/prefs.h"
#include "platform/regen/regen.h"

namespace {

namespace fs = std::filesystem;
using platform::app::DataFolderLock;

// A new, uniquely named folder for each instance, deleted with its contents at the end of the
// scope. Tests that plant symlinks use a second one for the targets, so a write that followed a
// link would show up there.
class TempDir {
 public:
  TempDir() {
    // mkdtemp overwrites the six X's in place, which is why the pattern is a writable string.
    std::string pattern = (fs::temp_directory_path() / "skylark-files-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The error_code overload keeps the destructor from throwing. remove_all deletes a symlink
    // itself and does not go through to its target.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A failed read comes back as its error in angle brackets, so a comparison with the expected text
// fails and prints the reason. The limit is 1 MiB.
std::string Read(const fs::path& p) {
  std::string err;
  return platform::files::ReadWhole(p, 1 << 20, &err).value_or("<" + err + ">");
}
// An empty string from WriteAtomically means success. A failed ASSERT leaves only this helper: the
// test is marked as failed, but the caller carries on.
void Write(const fs::path& p, const std::string& text) {
  ASSERT_EQ(platform::files::WriteAtomically(p, text, false), "");
}

TEST(DataFolderLock, ASecondGameIsRefusedUntilTheFirstEnds) {
  TempDir dir;
  std::string error;
  auto first = DataFolderLock::Take(dir.path(), &error);
  ASSERT_NE(first, nullptr) << error;
  // The second attempt comes from the same process, so the lock must also refuse its own holder,
  // not just other processes.
  EXPECT_EQ(DataFolderLock::Take(dir.path(), &error), nullptr);
  EXPECT_EQ(error, "another Skylark is using " + dir.path().string());
  first.reset();
  EXPECT_NE(DataFolderLock::Take(dir.path(), &error), nullptr) << "released when the game ends";
}

TEST(DataFolderLock, AKilledGameLeavesTheFolderFree) {
  TempDir dir;
  // The child sends one byte once it has tried to take the lock. The parent's read blocks until
  // then, so the checks cannot run ahead of the child.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child must not leave this branch, or it would go on to run the rest of the tests as a
  // second process. It sleeps until killed, so no destructor runs and only the system can release
  // its lock.
  if (child == 0) {
    std::string error;
    auto lock = DataFolderLock::Take(dir.path(), &error);
    const char c = lock ? 'y' : 'n';
    (void)!::write(ready[1], &c, 1);
    for (;;)
      ::pause();
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  std::string error;
  EXPECT_EQ(DataFolderLock::Take(dir.path(), &error), nullptr) << "held by the other process";
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // waitpid has returned, so the child is gone and its descriptors are closed; the folder can be
  // taken although nobody unlocked it.
  EXPECT_NE(DataFolderLock::Take(dir.path(), &error), nullptr) << error;
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(DataFolderLock, TheLockFileIsNeverAFollowedSymlinkOrAFolder) {
  TempDir dir, outside;
  const fs::path lockFile = dir.path() / DataFolderLock::kFileName;
  std::string error;
  // A symlink to a file elsewhere, and one to nothing: neither target is opened or created.
  Write(outside.path() / "victim", "keep");
  fs::create_symlink(outside.path() / "victim", lockFile);
  // The lock taken here is a temporary that is released at the end of the statement, so the next
  // attempt starts with a free folder.
  EXPECT_NE(DataFolderLock::Take(dir.path(), &error), nullptr) << error;
  // symlink_status looks at the name itself. A plain status would follow a link and report a
  // regular file even if the link were still there.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lockFile)));
  EXPECT_EQ(Read(outside.path() / "victim"), "keep");
  fs::remove(lockFile);
  fs::create_symlink(outside.path() / "nothing", lockFile);
  EXPECT_NE(DataFolderLock::Take(dir.path(), &error), nullptr) << error;
  EXPECT_FALSE(fs::exists(outside.path() / "nothing"));
  fs::remove(lockFile);
  // A link at this name gets replaced, but a folder is left where it is and makes Take fail.
  fs::create_directory(lockFile);
  EXPECT_EQ(DataFolderLock::Take(dir.path(), &error), nullptr);
  EXPECT_EQ(error, "cannot open the lock file " + lockFile.string() + ": Is a directory");
  // The game itself plays on, saying once that nothing keeps a second game off the folder.
  platform::app::SetDataDirectory(dir.path());
  platform::log::Capture log;
  // Returns true although no lock could be taken. The expected log line is built from error, which
  // still holds the text of the failed Take above.
  EXPECT_TRUE(platform::app::LockDataFolder(false));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, error + "; nothing keeps a second game off " + dir.path().string());
}

TEST(FileSafety, ANewFileIsNeverCreatedThroughAName) {
  TempDir dir, outside;
  Write(outside.path() / "victim", "keep");
  fs::create_symlink(outside.path() / "victim", dir.path() / "to-file");
  fs::create_symlink(outside.path() / "absent", dir.path() / "to-nothing");
  for (const char* name : {"to-file", "to-nothing"}) {
    // Cleared for each name, so an EEXIST left by the previous attempt cannot make the check pass.
    errno = 0;
    EXPECT_EQ(platform::files::CreateNew(dir.path() / name), -1) << name;
    // A dangling link counts as an existing name too, so creation is refused and the absent target
    // does not appear.
    EXPECT_EQ(errno, EEXIST) << name;
  }
  EXPECT_EQ(Read(outside.path() / "victim"), "keep");
  EXPECT_FALSE(fs::exists(outside.path() / "absent"));
  // On success the caller owns the open descriptor and has to close it.
  const int fd = platform::files::CreateNew(dir.path() / "fresh");
  ASSERT_GE(fd, 0);
  ::close(fd);
}

// Every file the game keeps besides the save, each with a symlink planted at its name: the write
// replaces the link with a file of its own and leaves the link's target alone.
TEST(FileSafety, EveryWriterReplacesASymlinkInsteadOfFollowingIt) {
  const struct {
    const char* file;
    std::function<void()> write;
  } writers[] = {
      {"prefs.json",
       [] {
         // Prefs live for the whole process; reloading makes them start from the data folder that
         // was just set.
         platform::prefs::Reload();
         platform::prefs::SetInt("k", 1);
         platform::prefs::Save();
       }},
      {"input.json", [] { platform::input::LoadInputSettings(platform::app::DataDirectory()); }},
      {"regen.json",
       [] {
         // A fixed clock keeps the regen state independent of the real time. Passing nullptr below
         // removes it again.
         platform::regen::SetClock([] { return 1'800'000'000.0; });
         platform::regen::Configure("fule", {10, 60.0});
         platform::regen::Reload();
         // No save is called in this writer: spending a unit is what has to bring about the write.
         platform::regen::Get("fule").Use(1);
         platform::regen::SetClock(nullptr);
         platform::regen::Reload();
       }},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.file);
    TempDir dir, outside;
    platform::app::SetDataDirectory(dir.path());
    Write(outside.path() / "victim", "keep");
    // A link to nothing reads as no file, so every writer writes (input.json writes its defaults).
    const fs::path link =
        std::string(w.file) == "input.json" ? outside.path() / "absent" : outside.path() / "victim";
    fs::create_symlink(link, dir.path() / w.file);
    platform::log::Capture log;
    w.write();
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() / w.file)));
    EXPECT_EQ(Read(outside.path() / "victim"), "keep");
    EXPECT_FALSE(fs::exists(outside.path() / "absent"));
  }
  // Drops the value set by the prefs writer, whose folder is gone by now, so that later tests do
  // not see it.
  platform::prefs::Reload();
}

// The event log is appended to, not replaced: a symlink at its name is refused with one line.
TEST(FileSafety, TheEventLogIsNeverAppendedThroughASymlink) {
  TempDir dir, outside;
  Write(outside.path() / "victim", "keep");
  platform::analytics::Options o;
  o.file = dir.path() / "analytics.jsonl";
  fs::create_symlink(outside.path() / "victim", o.file);
  auto service = platform::analytics::AnalyticsService::Install(o);
  service->SetAnalyticsCollectionEnabled(true);
  // Capturing starts after setup, so the count below covers only the two LogEvent calls. Both find
  // the link, but only one error may be logged.
  platform::log::Capture log;
  service->LogEvent("one");
  service->LogEvent("two");
  EXPECT_EQ(log.Count(platform::log::Level::Error), 1);
  // This is the system's text for ELOOP, the error an open that refuses to follow symlinks gives
  // when the name is one.
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "analytics: cannot open " + o.file.string() +
                                                            ": Too many levels of symbolic links"));
  EXPECT_EQ(Read(outside.path() / "victim"), "keep");
}

TEST(FileSafety, TheBackupIsRefreshedWithoutTheFileEverMissing) {
  TempDir dir;
  const fs::path main = dir.path() / "save", bak = dir.path() / "save.bak";
  Write(main, "one");
  // After this both names lead to the same file. Writing main later puts a new file under that
  // name instead of changing the shared one, so the backup keeps "one".
  ASSERT_EQ(platform::files::LinkOver(main, bak, false), "");
  EXPECT_EQ(Read(bak), "one");
  EXPECT_EQ(Read(main), "one");
  // Linking over a backup that already is the same file leaves no temporary name behind.
  ASSERT_EQ(platform::files::LinkOver(main, bak, false), "");
  Write(main, "two");
  EXPECT_EQ(Read(bak), "one") << "the backup is the file as it was, not a name for the new one";
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
    ++entries;
  // Just save and save.bak; a temporary name left by either link or write would be a third entry.
  EXPECT_EQ(entries, 2);
}

TEST(FileSafety, LeftoversOfAKilledRunAreRemovedAndNothingElse) {
  TempDir dir, outside;
  Write(outside.path() / "victim", "keep");
  // A leftover is a name ending in ".tmp-" and six characters. The other entries each miss by one
  // thing: "mine.tmp-folder" has six but is a folder, "GameData_2.tmp" has no suffix, and
  // "toolong" has seven.
  Write(dir.path() / "GameData_2.tmp-a1B2c3", "half a save");
  fs::create_symlink(outside.path() / "victim", dir.path() / "prefs.json.tmp-zzzzzz");
  fs::create_directory(dir.path() / "mine.tmp-folder");
  Write(dir.path() / "GameData_2.tmp", "not a name the game gives");
  Write(dir.path() / "notes.tmp-toolong", "kept");
  // Two are removed: the half-written save and the planted symlink. The link goes as a name, and
  // its target keeps its content.
  EXPECT_EQ(platform::files::RemoveLeftoverTemporaries(dir.path()), 2);
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "GameData_2.tmp-a1B2c3")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.path() / "prefs.json.tmp-zzzzzz")));
  EXPECT_EQ(Read(outside.path() / "victim"), "keep");
  EXPECT_TRUE(fs::is_directory(dir.path() / "mine.tmp-folder"));
  EXPECT_TRUE(fs::exists(dir.path() / "GameData_2.tmp"));
  EXPECT_TRUE(fs::exists(dir.path() / "notes.tmp-toolong"));
}

TEST(FileSafety, ANewDataFolderIsThePlayersAlone) {
  TempDir dir;
  // The parent "share" does not exist either, so setting the directory has to create both levels.
  const fs::path data = dir.path() / "share" / "skylark";
  platform::app::SetDataDirectory(data);
  struct stat st {};
  ASSERT_EQ(::stat(data.c_str(), &st), 0);
  // The mask keeps the permission bits and drops the file type bits that st_mode also carries.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A folder that is there already keeps the mode its owner gave it.
  ::chmod(data.c_str(), 0750);
  platform::app::SetDataDirectory(data);
  ASSERT_EQ(::stat(data.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
}

}  // namespace

#include "state/save_load_manager.h"

#include <cassert>
#include <cerrno>
#include <optional>
#include <system_error>

#include <sys/stat.h>

#include "platform/app/app_services.h"
#include "platform/app/save_reporter.h"
#include "platform/core/log.h"
#include "platform/io/file_io.h"

#include "state/save/float_text.h"
#include "state/save/nrbf_reader.h"
#include "state/save/nrbf_writer.h"

namespace game {

std::string SaveLoadManager::fileName = "GameData_";

namespace {

namespace fs = std::filesystem;

// Far beyond any real save; a bigger file is not read into memory.
constexpr std::size_t kMaxSaveBytes = std::size_t{16} << 20;

bool durable = true;

// A full or read-only disk fails every save after a wallet change: say so once, not every time.
platform::files::SaveReporter& Reporter() {
  static platform::files::SaveReporter reporter("progress");
  return reporter;
}

// Set when the save file exists but cannot be read: the game then never writes over it this run.
bool unreadable = false;

struct FileRead {
  LoadStatus status = LoadStatus::Missing;
  std::shared_ptr<GameData> data;
  std::string error;
  bool empty = false;
  std::string warning;  // for Loaded: a flaw the read got past
};

FileRead ReadSaveFile(const fs::path& path) {
  std::string err;
  int code = 0;
  auto bytes = platform::files::ReadWhole(path, kMaxSaveBytes, &err, &code);
  if (!bytes) {
    if (code == ENOENT || code == ENOTDIR) return {};  // no file, or no folder to hold one
    // Not allowed to read, or the disk failed: the progress may well be in there.
    if (code != 0) return {LoadStatus::Unreadable, nullptr, err, false, {}};
    return {LoadStatus::Damaged, nullptr, err, false, {}};
  }
  if (bytes->empty()) return {LoadStatus::Damaged, nullptr, "the file is empty", true, {}};
  NrbfReadResult r = NrbfReader::Read(*bytes);
  switch (r.status) {
    case NrbfStatus::Ok:
      return {LoadStatus::Loaded, std::move(r.data), {}, false, std::move(r.warning)};
    case NrbfStatus::NoTree:
      return {LoadStatus::NoTree, nullptr, r.error, false, {}};
    case NrbfStatus::Damaged:
      break;
  }
  return {LoadStatus::Damaged, nullptr, r.error, false, {}};
}

// The main file as it was when last written or read intact. While its size and times are unchanged
// it can become the backup without being read again.
struct FileStamp {
  std::uintmax_t size = 0, inode = 0;
  std::int64_t mtimeNs = 0, ctimeNs = 0;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(const fs::path& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{static_cast<std::uintmax_t>(st.st_size), static_cast<std::uintmax_t>(st.st_ino),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                   static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

struct KnownGood {
  fs::path path;
  std::optional<FileStamp> stamp;
};
KnownGood knownGood;

void RememberGood(const fs::path& path) {
  knownGood = {path, StampOf(path)};
}
void ForgetGood() {
  knownGood.stamp.reset();
}

// A file read with a warning says so once, not on each of the reloads that follow until it is saved.
void WarnOnce(const fs::path& path, const std::string& name, const std::string& warning) {
  static KnownGood warned;
  if (warning.empty()) return;
  const auto stamp = StampOf(path);
  if (warned.path == path && warned.stamp && warned.stamp == stamp) return;
  warned = {path, stamp};
  platform::log::Info("Save file " + name + ": " + warning + "; reading it without them");
}

bool IsGoodSave(const fs::path& path) {
  if (knownGood.stamp && knownGood.path == path && StampOf(path) == knownGood.stamp) return true;
  return ReadSaveFile(path).status == LoadStatus::Loaded;
}

fs::path BackupOf(const fs::path& main) {
  fs::path bak = main;
  bak += ".bak";
  return bak;
}

// The backup cannot be kept (a folder holds its name): said once a run.
bool backupTold = false;

// Says that the backup cannot be kept once, and again only after a backup has worked in between.
void BackupKept(const std::string& error) {
  if (error.empty()) {
    backupTold = false;
    return;
  }
  if (!backupTold) platform::log::Error("cannot keep a backup of progress: " + error);
  backupTold = true;
}

// Moves a damaged file out of the way under a new name; returns that name, or "" on failure.
std::string MoveAside(const fs::path& path) {
  return platform::files::MoveAside(path, ".damaged").filename().string();
}

// Makes the backup the main file again and adopts its tree.
StartOutcome Recover(std::shared_ptr<GameData>& data, FileRead& backup, const fs::path& main,
                     const std::string& what) {
  std::string err = platform::files::CopyAtomically(BackupOf(main), main, durable);
  platform::log::Error(what + "; recovered the previous save from " + BackupOf(main).filename().string() +
                       (err.empty() ? "" : "; restoring the main file failed: " + err));
  data = std::move(backup.data);
  if (err.empty()) RememberGood(main);
  return StartOutcome::RecoveredFromBackup;
}

}  // namespace

std::string SaveLoadManager::FileNameFor(float version) {
  return "GameData_" + FloatText(version);
}

fs::path SaveLoadManager::PathOf(const std::string& name) {
  return platform::app::DataDirectory() / name;
}

void SaveLoadManager::SetDurableWrites(bool on) {
  durable = on;
}
bool SaveLoadManager::DurableWrites() {
  return durable;
}

StartOutcome SaveLoadManager::SaveDefualtData(std::shared_ptr<GameData>& data) {
  assert(data && "SaveDefualtData needs the configured starting tree");
  if (!data) data = std::make_shared<GameData>();
  fileName = FileNameFor(data->version);
  fs::path main = PathOf(fileName);
  Reporter().Reset();
  unreadable = false;
  backupTold = false;

  FileRead stored = ReadSaveFile(main);
  if (stored.status == LoadStatus::Loaded) {
    WarnOnce(main, fileName, stored.warning);
    data = std::move(stored.data);
    RememberGood(main);
    return StartOutcome::Adopted;
  }
  if (stored.status == LoadStatus::Unreadable) {
    // Neither "no save" nor damage: the progress may be intact, so it is never written over.
    unreadable = true;
    ForgetGood();
    platform::log::Error("Save file " + fileName + " exists but cannot be read (" + stored.error +
                         "); playing on the starting tree, and progress is not being saved");
    return StartOutcome::Unreadable;
  }
  FileRead backup = ReadSaveFile(BackupOf(main));
  if (stored.status == LoadStatus::Missing) {
    // Only the backup: saves never leave the main file missing, so something else removed it.
    if (backup.status == LoadStatus::Loaded)
      return Recover(data, backup, main, "Save file " + fileName + " is missing beside its backup");
    return SaveDate(*data) ? StartOutcome::FirstSave : StartOutcome::Failed;
  }

  // The file is unusable. Keep it for inspection (an empty one holds nothing worth keeping), then
  // fall back to the backup, and only without one to the starting tree.
  ForgetGood();
  std::string kept = stored.empty ? std::string() : MoveAside(main);
  std::string keptText = kept.empty() ? std::string() : "; the damaged file is kept as " + kept;
  if (backup.status == LoadStatus::Loaded)
    return Recover(data, backup, main,
                   "Save file " + fileName + " is unusable (" + stored.error + ")" + keptText);
  bool saved = SaveDate(*data);
  platform::log::Error("Save file " + fileName + " is unusable (" + stored.error +
                       ") and has no usable backup; starting from the starting tree" + keptText);
  return saved ? StartOutcome::StartedOver : StartOutcome::Failed;
}

bool SaveLoadManager::SaveDate(const GameData& data) {
  if (unreadable) return false;  // said once when it was found
  fs::path main = PathOf(fileName);
  thread_local std::string bytes;
  NrbfWriter::Write(data, bytes);
  // The file being replaced becomes the backup, but only a good one: a damaged file never replaces an
  // older backup.
  const fs::path keepAs = IsGoodSave(main) ? BackupOf(main) : fs::path();
  platform::files::WriteFailure failure;
  std::string backupError;
  if (!platform::files::ReplaceKeepingPrevious(main, bytes, durable, keepAs, &failure, &backupError)
           .empty()) {
    Reporter().Failed(failure);  // the previous save is still the main file
    return false;
  }
  if (!keepAs.empty()) BackupKept(backupError);
  Reporter().Succeeded(main);
  RememberGood(main);
  return true;
}

std::shared_ptr<GameData> SaveLoadManager::LoadData(LoadReport* report) {
  LoadReport local;
  LoadReport& r = report ? *report : local;
  if (Reporter().Failing()) {
    r = {LoadStatus::Stale, {}};
    return nullptr;
  }
  if (unreadable) {
    r = {LoadStatus::Unreadable, {}};
    return nullptr;
  }
  auto data = LoadData(fileName, &r);
  if (r.status == LoadStatus::Missing) platform::log::Error("No Data File Saved");
  return data;
}

std::shared_ptr<GameData> SaveLoadManager::LoadData(const std::string& name, LoadReport* report) {
  fs::path path = PathOf(name);
  FileRead r = ReadSaveFile(path);
  bool current = name == fileName;
  if (report) *report = {r.status, r.error.empty() ? std::string() : name + ": " + r.error};
  switch (r.status) {
    case LoadStatus::Loaded:
      WarnOnce(path, name, r.warning);
      // A file we wrote is remembered already; should it have been replaced by another good file,
      // the next save finds the changed stamp and reads the file again before backing it up.
      if (current && !(knownGood.stamp && knownGood.path == path)) RememberGood(path);
      return std::move(r.data);
    case LoadStatus::Missing:
    case LoadStatus::Stale:
      return nullptr;
    case LoadStatus::NoTree:
      platform::log::Error("Save file " + name + " holds no save tree: " + r.error);
      break;
    case LoadStatus::Damaged:
      platform::log::Error("Save file " + name + " is damaged: " + r.error);
      break;
    case LoadStatus::Unreadable:
      platform::log::Error("Save file " + name + " exists but cannot be read (" + r.error + ")" +
                           (current ? "; progress is not being saved" : ""));
      if (current) unreadable = true;
      break;
  }
  if (current) ForgetGood();
  return nullptr;
}

}  // namespace game

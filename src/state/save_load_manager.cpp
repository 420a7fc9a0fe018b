#include "state/save_load_manager.h"

#include <cassert>
#include <optional>
#include <system_error>

#include <sys/stat.h>

#include "platform/app/app_services.h"
#include "platform/app/file_io.h"
#include "platform/app/save_reporter.h"
#include "platform/core/log.h"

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

struct FileRead {
  LoadStatus status = LoadStatus::Missing;
  std::shared_ptr<GameData> data;
  std::string error;
  bool empty = false;
};

FileRead ReadSaveFile(const fs::path& path) {
  std::string err;
  auto bytes = platform::files::ReadWhole(path, kMaxSaveBytes, &err);
  if (!bytes) {
    std::error_code ec;
    if (!fs::exists(path, ec)) return {};
    return {LoadStatus::Damaged, nullptr, err};
  }
  if (bytes->empty()) return {LoadStatus::Damaged, nullptr, "the file is empty", true};
  NrbfReadResult r = NrbfReader::Read(*bytes);
  switch (r.status) {
    case NrbfStatus::Ok:
      return {LoadStatus::Loaded, std::move(r.data), {}};
    case NrbfStatus::NoTree:
      return {LoadStatus::NoTree, nullptr, r.error};
    case NrbfStatus::Damaged:
      break;
  }
  return {LoadStatus::Damaged, nullptr, r.error};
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

bool IsGoodSave(const fs::path& path) {
  if (knownGood.stamp && knownGood.path == path && StampOf(path) == knownGood.stamp) return true;
  return ReadSaveFile(path).status == LoadStatus::Loaded;
}

fs::path BackupOf(const fs::path& main) {
  fs::path bak = main;
  bak += ".bak";
  return bak;
}

// Turns the main file into the backup before it is replaced, but only a good one: a damaged file
// never replaces an older backup. Both steps are renames onto names that do not exist, because on
// ext4 a rename over an existing file first forces the renamed file's data out to the disk, which
// costs more than the whole save. Returns whether the main file was moved.
bool MoveMainToBackup(const fs::path& main) {
  if (!IsGoodSave(main)) return false;
  std::error_code ec;
  fs::remove(BackupOf(main), ec);
  if (ec) return false;
  fs::rename(main, BackupOf(main), ec);
  return !ec;
}

// Moves a damaged file out of the way under a new name; returns that name, or "" on failure.
std::string MoveAside(const fs::path& path) {
  for (int n = 1; n < 1000; ++n) {
    fs::path aside = path;
    aside += ".damaged-" + std::to_string(n);
    std::error_code ec;
    if (fs::exists(aside, ec)) continue;
    fs::rename(path, aside, ec);
    if (ec) return {};
    return aside.filename().string();
  }
  return {};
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

  FileRead stored = ReadSaveFile(main);
  if (stored.status == LoadStatus::Loaded) {
    data = std::move(stored.data);
    RememberGood(main);
    return StartOutcome::Adopted;
  }
  FileRead backup = ReadSaveFile(BackupOf(main));
  if (stored.status == LoadStatus::Missing) {
    // Only the backup: a save was interrupted between moving the old file aside and writing the new.
    if (backup.status == LoadStatus::Loaded)
      return Recover(data, backup, main, "Save file " + fileName + " is missing after an interrupted save");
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
  fs::path main = PathOf(fileName);
  thread_local std::string bytes;
  NrbfWriter::Write(data, bytes);
  bool moved = MoveMainToBackup(main);
  platform::files::WriteFailure failure;
  if (!platform::files::WriteAtomically(main, bytes, durable, &failure).empty()) {
    std::error_code ec;
    if (moved) fs::rename(BackupOf(main), main, ec);  // the previous save stays the main file
    Reporter().Failed(failure);
    return false;
  }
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
  }
  if (current) ForgetGood();
  return nullptr;
}

}  // namespace game

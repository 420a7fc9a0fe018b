#include "state/save_load_manager.h"

#include <cassert>
#include <system_error>

#include "platform/app/app_services.h"
#include "platform/app/file_io.h"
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

struct FileRead {
  LoadStatus status = LoadStatus::Missing;
  std::shared_ptr<GameData> data;
  std::string error;
  bool empty = false;
};

FileRead ReadSaveFile(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return {};
  std::string err;
  auto bytes = platform::files::ReadWhole(path, kMaxSaveBytes, &err);
  if (!bytes) return {LoadStatus::Damaged, nullptr, err};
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

// The main file as it was when last written or read intact. While its size and time are unchanged
// it can become the backup without being read again.
struct KnownGood {
  fs::path path;
  std::uintmax_t size = 0;
  fs::file_time_type time{};
  bool valid = false;
};
KnownGood knownGood;

void RememberGood(const fs::path& path) {
  std::error_code ec1, ec2;
  knownGood.size = fs::file_size(path, ec1);
  knownGood.time = fs::last_write_time(path, ec2);
  knownGood.path = path;
  knownGood.valid = !ec1 && !ec2;
}

void ForgetGood() {
  knownGood.valid = false;
}

bool StillGood(const fs::path& path) {
  if (!knownGood.valid || knownGood.path != path) return false;
  std::error_code ec1, ec2;
  auto size = fs::file_size(path, ec1);
  auto time = fs::last_write_time(path, ec2);
  return !ec1 && !ec2 && size == knownGood.size && time == knownGood.time;
}

fs::path BackupOf(const fs::path& main) {
  fs::path bak = main;
  bak += ".bak";
  return bak;
}

// Makes the current main file the backup, but only a good one: a damaged file never replaces an
// older backup. A hard link then a rename keeps the step atomic and copies nothing; where links are
// not possible the file is copied atomically.
void RefreshBackup(const fs::path& main) {
  if (!StillGood(main)) {
    std::error_code ec;
    if (!fs::exists(main, ec)) return;
    if (ReadSaveFile(main).status != LoadStatus::Loaded) return;
  }
  fs::path bak = BackupOf(main);
  fs::path tmp = bak;
  tmp += ".tmp";
  std::error_code ec;
  fs::remove(tmp, ec);
  fs::create_hard_link(main, tmp, ec);
  if (!ec) {
    fs::rename(tmp, bak, ec);
    if (!ec) return;
    std::error_code ignored;
    fs::remove(tmp, ignored);
  }
  std::string err = platform::files::CopyAtomically(main, bak, durable);
  if (!err.empty())
    platform::log::Error("Cannot refresh the save backup " + bak.filename().string() + ": " + err);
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

  FileRead stored = ReadSaveFile(main);
  if (stored.status == LoadStatus::Missing)
    return SaveDate(*data) ? StartOutcome::FirstSave : StartOutcome::Failed;
  if (stored.status == LoadStatus::Loaded) {
    data = std::move(stored.data);
    RememberGood(main);
    return StartOutcome::Adopted;
  }

  // The file is unusable. Keep it for inspection (an empty one holds nothing worth keeping), then
  // fall back to the backup, and only without one to the starting tree.
  ForgetGood();
  std::string kept = stored.empty ? std::string() : MoveAside(main);
  std::string keptText = kept.empty() ? std::string() : "; the damaged file is kept as " + kept;
  FileRead backup = ReadSaveFile(BackupOf(main));
  if (backup.status == LoadStatus::Loaded) {
    std::string err = platform::files::CopyAtomically(BackupOf(main), main, durable);
    platform::log::Error("Save file " + fileName + " is unusable (" + stored.error +
                         "); recovered the previous save from " + fileName + ".bak" + keptText +
                         (err.empty() ? "" : "; restoring the main file failed: " + err));
    data = std::move(backup.data);
    if (err.empty()) RememberGood(main);
    return StartOutcome::RecoveredFromBackup;
  }
  bool saved = SaveDate(*data);
  platform::log::Error("Save file " + fileName + " is unusable (" + stored.error +
                       ") and has no usable backup; starting from the starting tree" + keptText);
  return saved ? StartOutcome::StartedOver : StartOutcome::Failed;
}

bool SaveLoadManager::SaveDate(const GameData& data) {
  fs::path main = PathOf(fileName);
  thread_local std::string bytes;
  NrbfWriter::Write(data, bytes);
  RefreshBackup(main);
  std::string err = platform::files::WriteAtomically(main, bytes, durable);
  if (!err.empty()) {
    platform::log::Error("Cannot save " + fileName + ": " + err);
    return false;
  }
  RememberGood(main);
  return true;
}

std::shared_ptr<GameData> SaveLoadManager::LoadData(LoadReport* report) {
  LoadReport local;
  LoadReport& r = report ? *report : local;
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
      if (current) RememberGood(path);
      return std::move(r.data);
    case LoadStatus::Missing:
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

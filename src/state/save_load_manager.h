#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "state/save/game_data.h"

namespace game {

// How a read of the save file went.
enum class LoadStatus {
  Loaded,      // the tree was read
  Missing,     // no such file
  NoTree,      // the file's root object is not a GameData
  Damaged,     // the file cannot be read as a save (the error says where and why)
  Stale,       // the last save of this file failed: the tree in memory is newer, so the file is not read
  Unreadable,  // the file is there but may not be read (permissions, a failing disk)
};

struct LoadReport {
  LoadStatus status = LoadStatus::Missing;
  std::string error;  // for Damaged: "<file>: at 0x1a3: expected a record type, got 0x3f"
};

// What the start-up step did with the save file.
enum class StartOutcome {
  Adopted,              // the stored tree replaced the starting tree
  FirstSave,            // no file: the starting tree was written as the first save
  RecoveredFromBackup,  // the file was unusable or missing beside a backup: the backup was adopted and
                        // restored
  StartedOver,          // the file and its backup were unusable: the starting tree was written anew
  Unreadable,           // the file exists but cannot be read: `data` was kept and nothing is saved
  Failed,               // nothing could be read or written; `data` was kept
};

// Reads and writes the player's save file, "GameData_<version>" in the data directory, as one
// binary tree (nrbf_writer.h). Static only; all calls run on the main thread and block.
//
// A save never leaves a truncated file behind, and the file is never absent. The new tree is written
// to a new temporary file, flushed (and fsynced, see SetDurableWrites) and swapped into the main
// name in one step; the previous file, when it is a good save, then becomes "<fileName>.bak". At start-up an
// unusable file is recovered from the backup; when both are unusable the game starts from the starting tree
// and the damaged file is kept as "<fileName>.damaged-<n>" rather than being overwritten. A file that exists
// but cannot be read is never written over: the run plays on the tree in memory. A damaged file is reported,
// never thrown; bytes after the end record are ignored with one line.
class SaveLoadManager {
 public:
  SaveLoadManager() = delete;

  // The current save file's name; "GameData_" until SaveDefualtData has run.
  static std::string fileName;

  // Start-up: names the file after `data->version`; adopts the stored tree into `data` when the file
  // reads, else writes `data` as the first save. See StartOutcome for the recovery paths; each of
  // them logs one error line. `data` is never left null.
  static StartOutcome SaveDefualtData(std::shared_ptr<GameData>& data);

  // Writes `data` to the current file. On failure leaves the previous file in place and returns
  // false; it logs "cannot save progress: PATH: REASON" once per kind of failure until a save works
  // again, which it then says once. A backup that cannot be kept is one error line and no failure.
  // After the file was found unreadable it writes nothing and returns false silently.
  static bool SaveDate(const GameData& data);

  // Reads the current file. Returns null when it is missing (logging "No Data File Saved" at error
  // level), when its root is not a GameData, when it is damaged or cannot be read (logging one error
  // line; an unreadable file is then neither read nor written again this run); the caller then keeps
  // the tree it holds. While saves of it fail it returns null at once (Stale), so
  // a save-then-reload keeps the changes the disk refused. `report` tells which of these happened.
  static std::shared_ptr<GameData> LoadData(LoadReport* report = nullptr);

  // The same read of a named file in the data directory; a missing file returns null silently.
  static std::shared_ptr<GameData> LoadData(const std::string& fileName, LoadReport* report = nullptr);

  // Whether saves are fsynced before the rename (on by default). Off, a save survives a crash of
  // the game but not of the machine; benchmarks measure both.
  static void SetDurableWrites(bool durable);
  static bool DurableWrites();

  // "GameData_" followed by the version as the platform prints a float: 2 gives "GameData_2",
  // 2.5 gives "GameData_2.5".
  static std::string FileNameFor(float version);
  static std::filesystem::path PathOf(const std::string& fileName);
};

}  // namespace game

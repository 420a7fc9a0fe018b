#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "state/save/game_data.h"

namespace game {

// Bounds on what one save file may hold; a file beyond them is reported as damaged. The defaults are
// far above any real save and keep a hostile file from costing much memory or time.
struct NrbfLimits {
  std::size_t maxStringBytes = std::size_t{1} << 20;         // one string
  std::size_t maxArrayLength = std::size_t{1} << 16;         // elements of one array
  std::size_t maxTotalArrayElements = std::size_t{1} << 20;  // elements of all arrays together
  std::size_t maxObjects = std::size_t{1} << 20;             // records with an id, strings included
  std::size_t maxLibraries = 16;
  std::size_t maxDictionaryEntries = 4096;
  // Text copied into the tree, counting a string once per field that refers to it.
  std::size_t maxTreeStringBytes = std::size_t{8} << 20;
};

enum class NrbfStatus {
  Ok,
  NoTree,   // a readable stream whose root object is not a GameData
  Damaged,  // not a save file of this game, or a damaged one
};

struct NrbfReadResult {
  NrbfStatus status = NrbfStatus::Damaged;
  std::shared_ptr<GameData> data;  // set only for Ok
  // For Damaged: "at 0x1a3: expected a record type, got 0x3f" (the offset of the record at fault);
  // for NoTree: what the root object is.
  std::string error;
  // For Ok: a flaw that does not stop the read, e.g. "at 0xb68: 1 bytes follow the end record".
  std::string warning;
  std::size_t offset = 0;
  bool ok() const { return status == NrbfStatus::Ok; }
};

// Reads the save file's bytes back into a tree. The input is untrusted: only the records and classes
// the save tree uses are accepted, every length is checked against the bytes that remain before
// anything is allocated, and every reference must name an object of the expected class that the
// file defines. A record may be referenced once, except that the selected jet may also be an
// element of `jets`; reading restores that sharing. No exception leaves Read.
class NrbfReader {
 public:
  static NrbfReadResult Read(std::string_view bytes, const NrbfLimits& limits = {});
};

}  // namespace game

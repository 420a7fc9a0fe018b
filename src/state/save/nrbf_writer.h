#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "state/save/game_data.h"

namespace game {

// Serialises a tree into the bytes of the save file, exactly as the .NET binary formatter writes
// these record classes: object ids in the formatter's order (a breadth-first queue of the objects
// each record refers to), full class metadata for the first object of a class and ClassWithId for the
// others, every record referenced once and a shared record (the selected jet) referenced again by id.
//
// Strings are values here, while the formatter writes a string once per string object. The writer
// treats equal strings among the records of one array (all jets, the chapters, one chapter's levels,
// the wallet's pairs) as one string object, so that a scene name repeated by every chapter is written
// once; strings of records outside an array are written for each record.
class NrbfWriter {
 public:
  static std::string Write(const GameData& data);
  // The same into `out`, replacing its contents; `out` keeps its capacity from one save to the next.
  static void Write(const GameData& data, std::string& out);

  // The wallet's HashSize: the bucket count the platform's dictionary has after `entries` additions
  // (3 up to 3 entries, then 7, 17, 37, ...). Never 0, which would make a standard reader drop
  // every entry.
  static std::int32_t HashSizeFor(std::size_t entries);
};

}  // namespace game

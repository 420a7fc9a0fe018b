#pragma once

#include <filesystem>
#include <ostream>

// The save file tools behind `skylark save dump FILE` and `skylark save check FILE`.
// Both print one line to `err` on failure. Exit codes: 0 success, 1 damaged file, 2 unreadable
// file (missing, not a regular file, too large), 3 a readable stream with no save tree.
namespace game {

// Prints the tree as one pretty-printed JSON document (2-space indent, see game_data_json.h).
int DumpSaveFile(const std::filesystem::path& path, std::ostream& out, std::ostream& err);

// Prints "ok: version 2, 5 chapters, 50 levels, 8 jets, 3 wallet entries, 6680 bytes", or on failure
// the reason with the offset of the record at fault.
int CheckSaveFile(const std::filesystem::path& path, std::ostream& out, std::ostream& err);

}  // namespace game

#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and crash-safe whole-file writes for everything the game keeps on disk.
namespace platform::files {

// Why a write failed, for callers that report failures by kind rather than by text.
struct WriteFailure {
  std::filesystem::path path;  // the file that was being replaced
  int code = 0;                // the errno value, e.g. ENOSPC
  std::string reason;          // its text, e.g. "No space left on device"
};

// Writes `data` to a temporary file beside `path`, flushes it, optionally fsyncs it, renames it over
// `path` and fsyncs the directory, so `path` holds either the old or the new contents, never a mix.
// Returns an empty string on success, else a one-line reason; `failure`, when given, is filled in too.
std::string WriteAtomically(const std::filesystem::path& path, std::string_view data, bool durable = true,
                            WriteFailure* failure = nullptr);

// Makes every following WriteAtomically fail with the errno value `code` once its temporary file is
// open, as a full (ENOSPC) or read-only (EROFS) disk would; 0 lets writes through again. For tests
// and the console's `disk` command; main thread only.
void SimulateWriteFailure(int code);
int SimulatedWriteFailure();

// Reads a whole regular file of at most `maxBytes`; a folder, FIFO or device is refused without
// blocking. On failure returns nullopt and sets `error`.
std::optional<std::string> ReadWhole(const std::filesystem::path& path, std::size_t maxBytes,
                                     std::string* error = nullptr);

// Copies `from` to `to` atomically (used to keep a last-good backup).
std::string CopyAtomically(const std::filesystem::path& from, const std::filesystem::path& to,
                           bool durable = true);

}  // namespace platform::files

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

// Writes `data` to a new temporary file beside `path` (see CreateTemporaryBeside), flushes it,
// optionally fsyncs it, renames it over `path` and fsyncs the directory, so `path` holds either the
// old or the new contents, never a mix, and is never absent. A symlink at `path` is replaced, not
// followed. Returns an empty string on success, else a one-line reason naming the file at fault;
// `failure`, when given, is filled in too.
std::string WriteAtomically(const std::filesystem::path& path, std::string_view data, bool durable = true,
                            WriteFailure* failure = nullptr);

// WriteAtomically that keeps the file it replaces under the name `previousAs` (when not empty and
// `path` exists), whatever file or empty folder held that name; `path` is present at every moment.
// A failure to keep it does not fail the write: `keepError` then says why ("<previousAs> is a folder
// that is not empty").
std::string ReplaceKeepingPrevious(const std::filesystem::path& path, std::string_view data, bool durable,
                                   const std::filesystem::path& previousAs, WriteFailure* failure = nullptr,
                                   std::string* keepError = nullptr);

// Appends `text` to `path`, creating it with mode 0600 when missing. A symlink at the name is refused,
// never followed. Returns "" or a one-line reason naming the file.
std::string AppendTo(const std::filesystem::path& path, std::string_view text);

// Makes every following WriteAtomically fail with the errno value `code` once its temporary file is
// open, as a full (ENOSPC) or read-only (EROFS) disk would; 0 lets writes through again. For tests
// and the console's `disk` command; main thread only.
void SimulateWriteFailure(int code);
int SimulatedWriteFailure();

// Reads a whole regular file of at most `maxBytes`; a folder, FIFO or device is refused without
// blocking. On failure returns nullopt and sets `error`, and `code` to the errno value of the open or
// read that failed (ENOENT: no such file), or to 0 when the file opened but is not one to read (not a
// regular file, too big).
std::optional<std::string> ReadWhole(const std::filesystem::path& path, std::size_t maxBytes,
                                     std::string* error = nullptr, int* code = nullptr);

// Makes every following ReadWhole of `path` fail at its open with the errno value `code`, as a file
// this user may not read would (tests run as root, whom permissions do not stop); an empty path ends it.
void SimulateReadFailure(const std::filesystem::path& path, int code);

// Copies `from` to `to` atomically (used to keep a last-good backup).
std::string CopyAtomically(const std::filesystem::path& from, const std::filesystem::path& to,
                           bool durable = true);

// Opens `path` as a file that did not exist, for writing, with mode 0600: any name already there, a
// symlink included, makes it fail with EEXIST, so nothing planted is ever followed. Returns the
// descriptor or -1 with errno set.
int CreateNew(const std::filesystem::path& path);

// Creates a new file under a fresh name beside `path` ("<path>.tmp-" and six letters or digits);
// fills `tmp` with its name. Returns the descriptor or -1 with errno set.
int CreateTemporaryBeside(const std::filesystem::path& path, std::filesystem::path* tmp);

// Makes `to` the same file as `from` while `from` stays where it is: a hard link of `from` under a
// temporary name renamed over `to`, or a copy where the file system has no hard links. An empty folder
// at `to` is replaced; a folder with something in it is not (ENOTEMPTY). Returns "" or a one-line
// reason; `code` gets the errno value.
std::string LinkOver(const std::filesystem::path& from, const std::filesystem::path& to, bool durable,
                     int* code = nullptr);

// Renames `path` to the first free "<path><suffix>-<n>" (n from 1), never over an existing name.
// Returns the new name, or an empty path when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view suffix);

// Removes the temporary files that a killed run left in `dir` (names CreateTemporaryBeside gives;
// regular files and symlinks only, a symlink's target untouched). Only for the one game that holds
// the data folder's lock, whose own writes are not under way. Returns how many were removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& dir);

}  // namespace platform::files

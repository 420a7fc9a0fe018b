#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and crash-safe whole-file writes for everything the game keeps on disk.
namespace platform::files {

// Writes `data` to a temporary file beside `path`, flushes it, optionally fsyncs it, renames it over
// `path` and fsyncs the directory, so `path` holds either the old or the new contents, never a mix.
// Returns an empty string on success, else a one-line reason.
std::string WriteAtomically(const std::filesystem::path& path, std::string_view data, bool durable = true);

// Reads a whole file of at most `maxBytes`. On failure returns nullopt and sets `error`.
std::optional<std::string> ReadWhole(const std::filesystem::path& path, std::size_t maxBytes,
                                     std::string* error = nullptr);

// Copies `from` to `to` atomically (used to keep a last-good backup).
std::string CopyAtomically(const std::filesystem::path& from, const std::filesystem::path& to,
                           bool durable = true);

}  // namespace platform::files

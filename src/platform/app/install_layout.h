#pragma once

#include <filesystem>
#include <optional>

// Where an installed game finds its read-only files: beside the executable, as `cmake --install` and
// the .deb lay them out (PREFIX/bin/skylark, or /usr/games/skylark in the .deb;
// PREFIX/share/skylark/content).
namespace platform::app {

// PREFIX/share/skylark for the running executable, when it holds a content folder; nullopt for a run
// from the build tree, which keeps the content folder it was built with.
std::optional<std::filesystem::path> InstalledShareDirectory();

// The same, for an executable at `exe` (tests).
std::optional<std::filesystem::path> InstalledShareDirectoryFor(const std::filesystem::path& exe);

}  // namespace platform::app

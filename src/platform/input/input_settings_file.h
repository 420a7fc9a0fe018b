#pragma once

#include <filesystem>

#include "platform/input/input_settings.h"

namespace platform::input {

inline constexpr const char* kInputSettingsFileName = "input.json";

// Reads the input settings from input.json in `directory`. A missing file is created with the
// defaults. A broken one (unreadable, not JSON, or a field that does not fit) gives one error line
// naming the file and the fault; it is renamed to input.json.broken (or .broken-2 ...), never
// overwritten, and the defaults are used and written in its place.
InputSettings LoadInputSettings(const std::filesystem::path& directory);

}  // namespace platform::input

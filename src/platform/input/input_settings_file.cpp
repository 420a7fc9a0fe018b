/*
 * Produces usable input settings whatever state the file on disk is in. A file that reads, parses
 * and fits is returned as it is, and a missing one is created from the defaults. Any other outcome
 * leaves its reason in `why`, after which the bad file is renamed before fresh defaults are
 * written to the old name. That order keeps the player's text from being overwritten.
 */
#include "platform/input/input_settings_file.h"

#include <string>

#include "platform/core/log.h"
#include "platform/io/file_io.h"

namespace platform::input {
namespace {

constexpr std::size_t kMaxBytes = 64 * 1024;
constexpr int kMaxBrokenCopies = 100;

void WriteDefaults(const std::filesystem::path& path, const InputSettings& defaults) {
  const std::string err = files::WriteAtomically(path, defaults.ToJson().dump(2) + "\n");
  if (!err.empty()) log::Error("cannot write the default input settings: " + err);
}

// Moves the broken file to the first free "<name>.broken[-N]"; empty when it could not be moved.
std::filesystem::path MoveAside(const std::filesystem::path& path) {
  // Tries input.json.broken, then input.json.broken-2 and so on up to -100. When all are taken the
  // file stays where it is.
  for (int i = 1; i <= kMaxBrokenCopies; ++i) {
    std::filesystem::path target = path;
    target += i == 1 ? ".broken" : ".broken-" + std::to_string(i);
    std::error_code ec;
    // A name that cannot be checked counts as taken, because rename may replace an existing file.
    if (std::filesystem::exists(target, ec) || ec) continue;
    std::filesystem::rename(path, target, ec);
    return ec ? std::filesystem::path() : target;
  }
  return {};
}

}  // namespace

InputSettings LoadInputSettings(const std::filesystem::path& directory) {
  const std::filesystem::path path = directory / kInputSettingsFileName;
  InputSettings defaults = InputSettings::Defaults();
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);  // a write failure below says what went wrong
  ec.clear();
  // exists() also returns false on an error, so `ec` is tested too: a file that merely cannot be
  // examined must not be replaced by defaults here.
  if (!std::filesystem::exists(path, ec) && !ec) {
    WriteDefaults(path, defaults);
    return defaults;
  }

  std::string why;
  auto text = files::ReadWhole(path, kMaxBytes, &why);
  if (text) {
    try {
      const auto doc = nlohmann::ordered_json::parse(*text);
      if (auto settings = InputSettings::FromJson(doc, &why)) return std::move(*settings);
    } catch (const nlohmann::json::exception& e) {  // parse errors, and numbers too large for a double
      why = e.what();
      if (auto cut = why.find("] "); cut != std::string::npos)
        why.erase(0, cut + 2);  // drop the library's tag
    }
  }

  const std::filesystem::path aside = MoveAside(path);
  // Returns without writing, since the defaults would overwrite the only copy.
  if (aside.empty()) {
    log::Error("input settings in " + path.string() + " are broken (" + why +
               "); using the defaults, and the file could not be moved aside so it is left as it is");
    return defaults;
  }
  log::Error("input settings in " + path.string() + " are broken (" + why +
             "); using the defaults and keeping the file as " + aside.filename().string());
  WriteDefaults(path, defaults);
  return defaults;
}

}  // namespace platform::input

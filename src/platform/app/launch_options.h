#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::app {

// A chapter and a level as the menus number them, from 1.
struct LevelChoice {
  int chapter = 1;
  int level = 1;
  bool operator==(const LevelChoice&) const = default;
};

// Everything the command line chose. The game reads LaunchOptions::Current() (for example the scene
// manager skips its splash when startScene is set).
struct LaunchOptions {
  enum class Mode { Play, Help, Version, SaveDump, SaveCheck };
  enum class Ads { Sim, Off };

  Mode mode = Mode::Play;
  bool headless = false;
  std::optional<std::filesystem::path> dataDir;
  std::uint64_t seed = 1;                     // the same seed, the same run
  float frameSeconds = 1.0f / 60;             // headless frame time
  std::optional<std::string> script;          // a file, or "-" for stdin
  std::optional<std::pair<int, int>> window;  // width, height in pixels
  std::string startScene;                     // a content scene to start in, with no splash
  std::optional<LevelChoice> level;
  std::optional<int> jet;  // from 1, with `level`
  bool autoplayAll = false;
  std::optional<LevelChoice> autoplay;
  std::optional<Ads> ads;
  std::optional<std::filesystem::path> contentDir;
  std::optional<std::filesystem::path> record;  // input recording to write
  std::optional<std::filesystem::path> replay;  // input recording to play back (headless)
  std::uint64_t frameLimit = 0;                 // 0: no limit
  std::filesystem::path saveFile;               // for SaveDump and SaveCheck

  static const LaunchOptions& Current();
  static void SetCurrent(LaunchOptions options);
};

struct ParseResult {
  LaunchOptions options;
  std::string error;  // empty on success: one line saying what was wrong
  bool Ok() const { return error.empty(); }
};

// The ranges the command line accepts: past them a `wait` never ends, or the window alone takes gigabytes.
inline constexpr double kMinFrameSeconds = 1.0 / 1000;
inline constexpr double kMaxFrameSeconds = 1.0 / 10;
inline constexpr std::pair<int, int> kMinWindow{160, 120};
inline constexpr std::pair<int, int> kMaxWindow{7680, 4320};

// Parses the arguments after the program name.
ParseResult ParseCommandLine(std::span<const std::string_view> args);

// Stores `seconds` as a frame time in `out`, or says (without storing) that it is out of range.
std::string FrameSecondsFault(double seconds, float& out);

// Checks the files and folders the options name, before anything is read or written: the script is
// "-" or a readable regular file, the replay a readable regular file, the recording a regular file or
// not there yet, the content folder a folder, the data folder a folder or not there yet. Empty when
// they will do, else one line naming the flag.
std::string CheckLaunchFiles(const LaunchOptions& o);

// The --help text: every flag and every console command.
std::string HelpText();

// One command-line flag as --help and the manual show it.
struct OptionHelp {
  const char* name;   // "--seed"
  const char* value;  // "N", or nullptr for a flag that takes none
  const char* help;
};
// Every flag ParseCommandLine takes, in --help order.
std::vector<OptionHelp> Options();

// The manual page (man section 6, roff), built from the same tables as HelpText().
std::string ManPage();

}  // namespace platform::app

/*
 * Turns the command line into a LaunchOptions and prints the help text, both from one table of
 * flags, so an entry added there is parsed and listed without further code. Parsing looks each
 * option up in the table, lets the entry's apply function store or refuse the value, and checks
 * combinations once the whole line is read. It touches no file; CheckLaunchFiles does that as a
 * separate step on the parsed options. The options in force for the process sit in one static
 * object, which holds defaults until SetCurrent replaces it.
 */
#include "platform/app/launch_options.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "platform/app/console.h"
#include "platform/app/shown_text.h"

namespace platform::app {
namespace {

// A function-local static is built on first use, so it is ready even for a caller that runs during
// static initialisation. Current() hands out a reference to this same object, so a later
// SetCurrent changes what earlier holders of that reference see.
LaunchOptions& CurrentOptions() {
  static LaunchOptions options;
  return options;
}

// Accepts a number only when it uses up the whole text: "12" passes, while "12x" stops at the x
// and fails the end check. A value too large for T fails through ec. from_chars ignores the locale
// and skips no leading blanks, so " 12" fails too.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
  if (text.empty() || text.front() == '+') return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// The range is checked after the parse has stored the number, so `out` can hold a refused value:
// "0" with a minimum of 1 returns false and leaves 0 there. Use `out` only after a true result.
bool ParseCount(std::string_view text, int minValue, int maxValue, int& out) {
  return ParseWhole(text, out) && out >= minValue && out <= maxValue;
}

// "CHAPTER:LEVEL", both from 1.
bool ParseLevel(std::string_view text, LevelChoice& out) {
  // Splits at the first colon: "2:5" gives chapter 2 and level 5. In "2:5:1" the second part is
  // "5:1", which ParseWhole refuses because it stops at the colon.
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return false;
  return ParseCount(text.substr(0, colon), 1, 999, out.chapter) &&
         ParseCount(text.substr(colon + 1), 1, 999, out.level);
}

std::string WindowRangeText() {
  return "expected WIDTHxHEIGHT from " + std::to_string(kMinWindow.first) + "x" +
         std::to_string(kMinWindow.second) + " to " + std::to_string(kMaxWindow.first) + "x" +
         std::to_string(kMaxWindow.second);
}

// One row of the option table. `value` does double duty: it is the placeholder shown in the help,
// and whether it is null decides if ParseCommandLine takes a value for the flag.
struct Flag {
  const char* name;
  const char* value;  // nullptr: the flag takes no value
  const char* help;
  // Stores the value; returns an empty string or what was expected.
  std::function<std::string(LaunchOptions&, std::string_view)> apply;
};

// Built once and const, so the pointers FindFlag returns stay valid for the rest of the run. The
// order of the rows is the order of the help text. An apply function may assume a non-empty value
// when its row names one, since ParseCommandLine refuses empty values first.
const std::vector<Flag>& Flags() {
  static const std::vector<Flag> flags = {
      {"--headless", nullptr, "run with null render and audio, a fixed frame time, as fast as the CPU allows",
       [](LaunchOptions& o, std::string_view) {
         o.headless = true;
         return std::string();
       }},
      {"--data-dir", "DIR", "where saves and preferences live (default: $XDG_DATA_HOME/skylark)",
       [](LaunchOptions& o, std::string_view v) {
         o.dataDir = std::filesystem::path(v);
         return std::string();
       }},
      {"--seed", "N", "seed of the game's random numbers (default 1)",
       [](LaunchOptions& o, std::string_view v) {
         return ParseWhole(v, o.seed) ? std::string() : std::string("expected a whole number from 0");
       }},
      {"--frame-dt", "S", "seconds per frame of a headless run (default 1/60, from 1/1000 to 1/10)",
       [](LaunchOptions& o, std::string_view v) {
         double s = 0;
         const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
         // Malformed text becomes -1, which lies below the allowed range, so FrameSecondsFault
         // answers both bad syntax and a bad range with the same message.
         if (ec != std::errc() || end != v.data() + v.size()) s = -1;
         return FrameSecondsFault(s, o.frameSeconds);
       }},
      {"--script", "FILE|-", "console commands to run, one a line (- reads standard input)",
       [](LaunchOptions& o, std::string_view v) {
         o.script = std::string(v);
         return std::string();
       }},
      {"--window", "WxH", "window size in pixels, for example 1280x720 (160x120 to 7680x4320)",
       [](LaunchOptions& o, std::string_view v) {
         // "1280x720" splits at index 4 into 1280 and 720. Only a lower-case x separates the two,
         // and a second x makes the height fail to parse.
         const auto x = v.find('x');
         int w = 0, h = 0;
         if (x == std::string_view::npos || !ParseWhole(v.substr(0, x), w) || !ParseWhole(v.substr(x + 1), h))
           return WindowRangeText();
         if (w < kMinWindow.first || h < kMinWindow.second || w > kMaxWindow.first || h > kMaxWindow.second)
           return WindowRangeText();
         // Stored as a pair after both checks pass, so o.window is never set from a refused size.
         o.window = std::make_pair(w, h);
         return std::string();
       }},
      {"--scene", "NAME", "start straight in that content scene, with no splash (tests and development)",
       [](LaunchOptions& o, std::string_view v) {
         o.startScene = std::string(v);
         return std::string();
       }},
      {"--level", "CHAPTER:LEVEL", "start in that level of the gameplay scene, no splash (numbered from 1)",
       [](LaunchOptions& o, std::string_view v) {
         LevelChoice l;
         // Parsed into a local first, because ParseLevel may fill in the chapter before it refuses
         // the level.
         if (!ParseLevel(v, l)) return std::string("expected CHAPTER:LEVEL, numbers from 1");
         o.level = l;
         return std::string();
       }},
      {"--jet", "N", "with --level: fly that jet (numbered from 1)",
       [](LaunchOptions& o, std::string_view v) {
         int n = 0;
         if (!ParseCount(v, 1, 999, n)) return std::string("expected a jet number from 1");
         o.jet = n;
         return std::string();
       }},
      {"--autoplay", "CHAPTER:LEVEL|all", "let the bot fly that level, or every level",
       [](LaunchOptions& o, std::string_view v) {
         if (v == "all") {
           // Each form clears the other, so when the flag is repeated the last one wins:
           // "--autoplay 1:2 --autoplay all" leaves autoplay empty and autoplayAll set.
           o.autoplayAll = true;
           o.autoplay.reset();
           return std::string();
         }
         LevelChoice l;
         if (!ParseLevel(v, l)) return std::string("expected CHAPTER:LEVEL or all");
         o.autoplay = l;
         o.autoplayAll = false;
         return std::string();
       }},
      {"--ads", "sim|off", "ads from the offline simulator, or none",
       [](LaunchOptions& o, std::string_view v) {
         if (v == "sim")
           o.ads = LaunchOptions::Ads::Sim;
         else if (v == "off")
           o.ads = LaunchOptions::Ads::Off;
         else
           return std::string("expected sim or off");
         return std::string();
       }},
      {"--content", "DIR", "read scenes and resources from DIR instead of the built-in content folder",
       [](LaunchOptions& o, std::string_view v) {
         o.contentDir = std::filesystem::path(v);
         return std::string();
       }},
      {"--frames", "N", "end the run after N frames, a safety limit",
       [](LaunchOptions& o, std::string_view v) {
         // Zero parses as a number but is refused here, since the limit counts from 1.
         if (!ParseWhole(v, o.frameLimit) || o.frameLimit == 0)
           return std::string("expected a whole number from 1");
         return std::string();
       }},
      {"--record", "FILE", "write every frame's time step and input events to FILE, for --replay",
       [](LaunchOptions& o, std::string_view v) {
         o.record = std::filesystem::path(v);
         return std::string();
       }},
      {"--replay", "FILE", "play a recording back headless, frame by frame, as it was recorded",
       [](LaunchOptions& o, std::string_view v) {
         o.replay = std::filesystem::path(v);
         // Forces headless whatever the order of the flags, as no entry in the table sets it back
         // to false.
         o.headless = true;
         return std::string();
       }},
      {"--help", nullptr, "show this text",
       [](LaunchOptions& o, std::string_view) {
         o.mode = LaunchOptions::Mode::Help;
         return std::string();
       }},
      {"--version", nullptr, "show the version",
       [](LaunchOptions& o, std::string_view) {
         o.mode = LaunchOptions::Mode::Version;
         return std::string();
       }},
  };
  return flags;
}

// Needs the exact name, with any "=VALUE" part already cut off by the caller; abbreviations are
// not matched. "-h" is handled here as an alias, so it has no row of its own in the help.
const Flag* FindFlag(std::string_view name) {
  if (name == "-h") name = "--help";
  for (const Flag& f : Flags())
    if (name == f.name) return &f;
  return nullptr;
}

// Quotes a user's argument in an error message through ShownText, with 60 passed as its limit
// argument.
std::string Shown(std::string_view arg) {
  return ShownText(arg, 60);
}

// What is wrong with a path a flag names, before the game touches any file: empty when it will do.
std::string PathFault(const char* flag, const std::filesystem::path& path, bool wantFolder) {
  std::error_code ec;
  // status() follows symlinks, so a link to a suitable file or folder is accepted and a dangling
  // one counts as missing.
  const auto status = std::filesystem::status(path, ec);
  const std::string shown = std::string(flag) + " " + Shown(path.string());
  if (!std::filesystem::exists(status)) return shown + ": no such " + (wantFolder ? "folder" : "file");
  if (wantFolder) return std::filesystem::is_directory(status) ? std::string() : shown + ": not a folder";
  if (!std::filesystem::is_regular_file(status)) return shown + ": not a regular file";
  // Non-blocking, as a FIFO swapped in after the check must not hang the start.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return shown + ": cannot be read (" + std::strerror(errno) + ")";
  ::close(fd);
  return {};
}

}  // namespace

const LaunchOptions& LaunchOptions::Current() {
  return CurrentOptions();
}
void LaunchOptions::SetCurrent(LaunchOptions options) {
  CurrentOptions() = std::move(options);
}

// Stops at the first bad argument and leaves the options before it stored, so callers must look at
// `error` before using `options`. A later flag overwrites an earlier one of the same name.
ParseResult ParseCommandLine(std::span<const std::string_view> args) {
  ParseResult r;
  LaunchOptions& o = r.options;
  // The save form is recognised only as the first word and needs exactly three words, so it cannot
  // be mixed with flags. It returns before the flag loop.
  if (!args.empty() && args[0] == "save") {
    if (args.size() != 3 || (args[1] != "dump" && args[1] != "check") || args[2].empty()) {
      r.error = "expected: skylark save dump FILE, or skylark save check FILE";
      return r;
    }
    o.mode = args[1] == "dump" ? LaunchOptions::Mode::SaveDump : LaunchOptions::Mode::SaveCheck;
    o.saveFile = std::filesystem::path(args[2]);
    return r;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    // Splits "--seed=7" into "--seed" and "7". The cut is at the first equals sign, so in
    // "--data-dir=a=b" the value is "a=b". Single-dash words are left whole.
    if (arg.rfind("--", 0) == 0)
      if (const auto eq = arg.find('='); eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        inlineValue = arg.substr(eq + 1);
      }
    const Flag* flag = FindFlag(name);
    if (!flag) {
      r.error = (arg.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + Shown(arg) +
                " (see skylark --help)";
      return r;
    }
    std::string_view value;
    if (flag->value) {
      if (inlineValue) {
        value = *inlineValue;
      } else if (i + 1 < args.size()) {
        // Takes the next word whatever it starts with, which is what lets "--script -" through.
        // Advancing i keeps the loop from reading that word again as a flag.
        value = args[++i];
      } else {
        r.error = std::string(flag->name) + " needs a value: " + flag->value;
        return r;
      }
      // Catches both "--seed=" and an empty quoted word, so apply functions that store a path or a
      // name do not receive an empty one.
      if (value.empty()) {
        r.error = std::string(flag->name) + " needs a value: " + flag->value;
        return r;
      }
    } else if (inlineValue) {
      r.error = std::string(flag->name) + " takes no value";
      return r;
    }
    if (std::string err = flag->apply(o, value); !err.empty()) {
      r.error = std::string(flag->name) + " " + Shown(value) + ": " + err;
      return r;
    }
  }
  // Combinations are checked after the loop so that the order of the flags does not matter. Each
  // check may replace the error of the one before, so with several conflicts the last match is
  // reported.
  if (o.jet && !o.level) r.error = "--jet needs --level";
  if (o.record && o.replay) r.error = "--record and --replay cannot go together";
  if (o.record && (o.autoplay || o.autoplayAll))
    r.error = "--record takes the player's input: it cannot record --autoplay";
  if (o.replay && (o.level || !o.startScene.empty() || o.autoplay || o.autoplayAll))
    r.error = "--replay starts where the recording did: it takes no --level, --scene or --autoplay";
  if (o.level && !o.startScene.empty()) r.error = "--level and --scene both choose where to start";
  return r;
}

std::string FrameSecondsFault(double seconds, float& out) {
  // Written as a negated range test so that NaN is refused as well: comparisons with NaN are
  // false, and the negation turns that into a fault. `out` keeps its old value on a fault.
  if (!(seconds >= kMinFrameSeconds && seconds <= kMaxFrameSeconds))
    return "expected seconds from 1/1000 to 1/10 (0.001 to 0.1)";
  out = static_cast<float>(seconds);
  return {};
}

// Returns the first fault found, or an empty string. Options that were not given are skipped, and
// so is the script name "-", which stands for standard input and has no path to check.
std::string CheckLaunchFiles(const LaunchOptions& o) {
  if (o.script && *o.script != "-")
    if (std::string fault = PathFault("--script", *o.script, false); !fault.empty()) return fault;
  if (o.replay)
    if (std::string fault = PathFault("--replay", *o.replay, false); !fault.empty()) return fault;
  if (o.record) {
    // Written from the start: a FIFO there would block the first write until someone reads it.
    std::error_code ec;
    // Looks at the name itself without following a link, so an existing symlink is refused here,
    // unlike in PathFault. A name with nothing at it passes, since the recording will create it.
    const auto status = std::filesystem::symlink_status(*o.record, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
      return "--record " + Shown(o.record->string()) + ": not a regular file";
  }
  if (o.contentDir)
    if (std::string fault = PathFault("--content", *o.contentDir, true); !fault.empty()) return fault;
  if (o.dataDir) {
    // A data folder that does not exist yet is made on the first save; anything else must be a folder.
    std::error_code ec;
    // symlink_status sees a dangling link as existing, so such a link goes on to PathFault and is
    // reported as no such folder. With plain status it would pass for a folder still to be made.
    if (std::filesystem::exists(std::filesystem::symlink_status(*o.dataDir, ec)))
      if (std::string fault = PathFault("--data-dir", *o.dataDir, true); !fault.empty()) return fault;
  }
  return {};
}

std::vector<OptionHelp> Options() {
  std::vector<OptionHelp> out;
  for (const Flag& f : Flags())
    out.push_back({f.name, f.value, f.help});
  return out;
}

std::string HelpText() {
  std::string out =
      "Usage: skylark [OPTION...]\n"
      "       skylark save dump FILE     print a save file as JSON\n"
      "       skylark save check FILE    check a save file; exit 0 when it is sound\n"
      "\nOptions:\n";
  for (const Flag& f : Flags()) {
    std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : "");
    // Pads the left column to 28 characters but does not cut longer ones: "  --seed N" is filled
    // up from 10, while "  --autoplay CHAPTER:LEVEL|all" has 30 and pushes its help text two
    // places right.
    if (left.size() < 28) left.resize(28, ' ');
    out += left + " " + f.help + "\n";
  }
  out += "\nConsole commands (--script, one a line; # starts a comment):\n";
  // Taken from the console's own list, so the commands shown here follow that list. The column is
  // wider, 36 characters, and longer usages overflow it in the same way.
  for (const auto& c : Console::Commands()) {
    std::string left = std::string("  ") + c.usage;
    if (left.size() < 36) left.resize(36, ' ');
    out += left + " " + c.effect + "\n";
  }
  out +=
      "\nTYPE is a component type (its first live, enabled instance); PATH:TYPE picks one by object path.\n"
      "Arguments are separated by blanks; a double-quoted argument may hold blanks. Values print as\n"
      "\"= VALUE\" in JSON, errors as \"[error] TEXT\"; a run with any error exits with 1.\n";
  return out;
}

}  // namespace platform::app

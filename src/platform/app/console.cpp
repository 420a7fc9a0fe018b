/*
 * Turns one line of text into an action on the world and reports the outcome. Execute filters
 * blank and comment lines, splits the rest into words that are each held as typed and as a JSON
 * value, and hands them to a short-lived Command, whose steps return an empty string on success or
 * the error text. Waiting and quitting are not done here but passed back in the result for the
 * caller to carry out. Dump providers, service commands and the screenshot hook sit in one
 * process-wide table shared by every Console, so they outlast any single one and must be
 * unregistered by whoever added them.
 */
#include "platform/app/console.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <vector>

#include "platform/app/clickable.h"
#include "platform/app/console_input.h"
#include "platform/app/draggable.h"
#include "platform/app/field_path.h"
#include "platform/app/scene_dump.h"
#include "platform/app/shown_text.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/io/file_io.h"

namespace platform::app {
namespace {

// The 33rd open bracket is refused before the word reaches the JSON parser. Brackets inside quotes
// do not count.
constexpr int kMaxNesting = 32;

// More than help text: the first word of each usage is the command's name for IsListed, and Usage
// joins the rows that share it. A row must therefore start with the exact name, followed by a
// space or nothing. Rows without a branch in Command::Run, such as `tap`, `ads` and `autoplay`,
// work only while a service has registered a handler for them.
constexpr Console::CommandHelp kCommands[] = {
    {"wait SECONDS", "run frames for that much unscaled time"},
    {"click PATH", "press and release the button or toggle at that object path"},
    {"tap PATH", "press and release the left mouse button at the centre of that widget, through SDL's queue"},
    {"tap X Y", "press and release the left mouse button at pixel X, Y (from the top left)"},
    {"key NAME [down|up|press]",
     "a key of the keyboard (a..z, 0..9, f1..f12, return, escape, space, tab, ...)"},
    {"pad BUTTON down|up|press",
     "a button of a virtual gamepad (a, b, x, y, start, back, dpup, leftshoulder, ...)"},
    {"pad AXIS VALUE",
     "a stick (leftx, lefty, rightx, righty: -1..1) or trigger (lefttrigger, righttrigger: 0..1)"},
    {"touch down|move|up ID X Y", "a finger (ID 0..255) at pixel X, Y"},
    {"swipe PATH DX DY", "a finger drawn from the widget's centre by DX, DY pixels over a few frames"},
    {"call TYPE.OPERATION [ARG...]", "invoke a registered operation; prints = VALUE when it returns one"},
    {"get TYPE.FIELD[.FIELD...]", "read a registered field, reaching through references"},
    {"set TYPE.FIELD[.FIELD...] VALUE", "write a registered field, reaching through references"},
    {"input axis NAME VALUE", "hold an input axis (\"Horizontal\", \"Vertical\") at VALUE, -1..1"},
    {"input key CODE down|up", "press or release the key with that code (304: turbo)"},
    {"input gyro X Y Z", "set the gyroscope's rotation rate, radians per second"},
    {"drag PATH DX DY", "drag the widget at that object path by DX, DY pixels"},
    {"dump save|prefs|scene", "print one JSON document"},
    {"screenshot FILE", "write a PNG of the current frame"},
    {"stats", "one JSON record about the last 300 frames"},
    {"quit", "end the run"},
    {"disk full|readonly|ok", "make every save fail as on a full or a read-only disk, or work again"},
    {"ads fill on|off|auto|RATE", "force ad loads to fill or fail, or draw them at RATE (0..1)"},
    {"ads delay SECONDS", "seconds from an ad request to its completion"},
    {"ads finish", "watch the full-screen ad on screen to its end (a rewarded video pays)"},
    {"ads close", "close the full-screen ad on screen now (closed early, a video pays nothing)"},
    {"ads click", "click the ad on screen"},
    {"ads status", "the ad simulator's state as one record"},
    {"analytics token TEXT", "deliver a push registration token"},
    {"analytics message SENDER [TEXT]", "deliver a push message"},
    {"autoplay [CHAPTER:LEVEL]", "let the bot fly the selected level, or select and load that one first"},
};

struct Hooks {
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, Console::DumpProvider, std::less<>> dumps;
  Console::ScreenshotHook screenshot;
  std::map<std::string, Console::ServiceCommand, std::less<>> commands;
};
Hooks& TheHooks() {
  // Built on first use, so a registration made during static initialisation already finds it.
  static Hooks h;
  return h;
}

// One word of a command line: as typed, and as a value (JSON when it parses, else the text).
struct Word {
  // Kept beside the value because parsing loses the spelling: 1.50 has the value 1.5, but its text
  // stays "1.50".
  std::string raw;
  Json value;
  // The word as text: a quoted word without its quotes, anything else as typed.
  std::string Text() const { return value.is_string() ? value.get<std::string>() : raw; }
};

std::string Shortened(std::string_view text) {
  return ShownText(text);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Blanks separate words, except inside double quotes (where \" and \\ escape) and inside [...] or
// {...}, so `set X.position [1, 2, 3]` is three words.
std::string SplitWords(std::string_view line, std::vector<Word>& words) {
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (true) {
    while (i < n && IsBlank(line[i]))
      ++i;
    if (i >= n) return {};
    const std::size_t start = i;
    int depth = 0;
    bool quoted = false;
    for (; i < n; ++i) {
      const char c = line[i];
      if (quoted) {
        // Steps over the escaped character, so \" does not close the quote. A backslash at the
        // very end leaves the quote open, which is reported below.
        if (c == '\\')
          ++i;
        else if (c == '"')
          quoted = false;
        continue;
      }
      if (c == '"') {
        quoted = true;
      } else if (c == '[' || c == '{') {
        if (++depth > kMaxNesting) return "values nested deeper than " + std::to_string(kMaxNesting);
      } else if (c == ']' || c == '}') {
        // A closing bracket with nothing open is an ordinary character. The kinds are not matched
        // here: `[1}` ends as one word, fails to parse and stays text.
        if (depth > 0) --depth;
      } else if (depth == 0 && IsBlank(c)) {
        break;
      }
    }
    if (quoted) return "unterminated quote";
    if (depth > 0) return "unclosed [ or {";
    Word w;
    w.raw = std::string(line.substr(start, std::min(i, n) - start));
    // Without exceptions a failed parse gives a discarded value, replaced by the raw text on the
    // next line. So 12 becomes a number, "12" in quotes a string, true a boolean and Player.speed
    // a string.
    w.value = Json::parse(w.raw, nullptr, /*allow_exceptions=*/false);
    if (w.value.is_discarded()) w.value = w.raw;
    words.push_back(std::move(w));
  }
}

// Refuses quoted numbers such as "5", which are strings. Use `out` only when the result is true.
bool FiniteNumber(const Json& j, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return std::isfinite(out);
}

bool IsListed(std::string_view name) {
  for (const auto& c : kCommands) {
    std::string_view u = c.usage;
    // Compares the whole first word, so `wai` does not pass for `wait`. A usage of a single word
    // has no space, and substr then takes all of it.
    if (u.substr(0, u.find(' ')) == name) return true;
  }
  return false;
}

// Runs one split command line.
class Command {
 public:
  // Holds only references, so it must not outlive the Execute call that builds it.
  Command(World& world, const Console::Output& output, const FrameStats& stats,
          const std::vector<Word>& words)
      : world_(world), output_(output), stats_(stats), w_(words) {}

  // Empty on success, else the error text.
  std::string Run(ConsoleResult& result) {
    // There is at least one word, because Execute has already returned for blank lines. The raw
    // form is compared, so a name in quotes is not recognised.
    const std::string& name = w_[0].raw;
    if (name == "wait") return Wait(result);
    if (name == "click") return Click();
    if (name == "call") return Call();
    if (name == "get") return Get();
    if (name == "set") return Set();
    if (name == "input") return Input();
    if (name == "drag") return Drag();
    if (name == "dump") return Dump();
    if (name == "screenshot") return Screenshot();
    if (name == "disk") return Disk();
    if (name == "stats") {
      if (w_.size() != 1) return Usage("stats");
      Print(stats_.Report());
      return {};
    }
    if (name == "quit") {
      if (w_.size() != 1) return Usage("quit");
      result.next = ConsoleResult::Next::Quit;
      return {};
    }
    // Looked up after the built-in names, so a handler registered under one of those is never
    // reached.
    if (auto it = TheHooks().commands.find(name); it != TheHooks().commands.end()) {
      std::vector<std::string> args;
      for (std::size_t i = 1; i < w_.size(); ++i)
        args.push_back(w_[i].Text());
      const Console::ServiceCommand handler = it->second;  // a handler may re-register its command
      // The print callback captures this Command and is valid only until the handler returns; a
      // handler must not keep it for later.
      return handler(args, [this](const Json& value) { Print(value); });
    }
    // Tells a real command that has no handler at the moment from a mistyped one.
    if (IsListed(name)) return "nothing provides \"" + name + "\" in this run";
    std::string names;
    for (const auto& c : kCommands) {
      std::string_view u = c.usage;
      std::string_view word = u.substr(0, u.find(' '));
      // Commands with several rows, such as `input`, are named once. The comma ends the match, so
      // a name is not mistaken for the start of a longer one.
      if (names.find(std::string(word) + ",") == std::string::npos) names += std::string(word) + ", ";
    }
    // Cuts the last ", "; the table is never empty, so there is one to cut.
    names.resize(names.size() - 2);
    return "unknown command \"" + Shortened(name) + "\" (commands: " + names + ")";
  }

 private:
  // For "input" this gives "expected input axis NAME VALUE | input key CODE down|up | input gyro X
  // Y Z".
  std::string Usage(std::string_view command) const {
    std::string usages;
    for (const auto& c : kCommands) {
      std::string_view u = c.usage;
      if (u.substr(0, u.find(' ')) == command) usages += (usages.empty() ? "" : " | ") + std::string(u);
    }
    return "expected " + usages;
  }

  void Print(const Json& value) const {
    // Compact dump on one line, with invalid UTF-8 replaced so that printing a value cannot throw
    // because of it.
    output_("= " + value.dump(-1, ' ', false, Json::error_handler_t::replace));
  }

  std::string Wait(ConsoleResult& result) {
    if (w_.size() != 2) return Usage("wait");
    double s = 0;
    if (!FiniteNumber(w_[1].value, s)) return "expected a number of seconds, got " + Shortened(w_[1].raw);
    if (s < 0) return "expected 0 or more seconds, got " + Shortened(w_[1].raw);
    if (s > Console::kMaxWaitSeconds)
      return "at most " + std::to_string(static_cast<int>(Console::kMaxWaitSeconds)) + " seconds at a time";
    // Only records the request; the caller runs the frames.
    result.next = ConsoleResult::Next::Wait;
    result.waitSeconds = s;
    return {};
  }

  // The first live component of the object at PATH that is a T; `what` names T in messages.
  template <class T>
  std::string FindOn(const std::string& path, const char* what, T*& found) {
    SceneObject* o = world_.FindObject(path);
    if (!o) return "no object at \"" + Shortened(path) + "\"";
    if (!o->ActiveInHierarchy()) return "\"" + Shortened(path) + "\" is inactive";
    // Remembers that a disabled T was seen while the search goes on, so an enabled one further
    // down still wins and the error can say "disabled" instead of "has no".
    bool any = false;
    for (const auto& c : o->Components()) {
      // A component about to be destroyed counts as absent.
      if (c->DestroyPending()) continue;
      // T is a mix-in and not a base of the component type, so only a dynamic cast can reach it.
      if (auto* t = dynamic_cast<T*>(c.get())) {
        any = true;
        if (c->IsActiveAndEnabled()) {
          found = t;
          return {};
        }
      }
    }
    if (any) return "the " + std::string(what) + " at \"" + Shortened(path) + "\" is disabled";
    return "\"" + Shortened(path) + "\" has no " + what;
  }

  std::string Click() {
    if (w_.size() != 2) return Usage("click");
    const std::string path = w_[1].Text();
    Clickable* target = nullptr;
    if (auto err = FindOn(path, "button or toggle", target); !err.empty()) return err;
    // The click may run any game reaction, so the target is not touched afterwards; the message
    // needs only the copied path.
    if (auto why = target->Click(); !why.empty()) return "\"" + Shortened(path) + "\": " + why;
    return {};
  }

  std::string Drag() {
    if (w_.size() != 4) return Usage("drag");
    double dx = 0, dy = 0;
    if (!FiniteNumber(w_[2].value, dx) || !FiniteNumber(w_[3].value, dy))
      return "expected DX and DY as numbers of pixels";
    const std::string path = w_[1].Text();
    Draggable* target = nullptr;
    if (auto err = FindOn(path, "draggable widget", target); !err.empty()) return err;
    if (auto why = target->Drag(glm::vec2(static_cast<float>(dx), static_cast<float>(dy))); !why.empty())
      return "\"" + Shortened(path) + "\": " + why;
    return {};
  }

  std::string Call() {
    if (w_.size() < 2) return Usage("call");
    std::vector<Json> args;
    for (std::size_t i = 2; i < w_.size(); ++i)
      args.push_back(w_[i].value);
    // Stays null when the operation returns nothing, and then nothing is printed. Arguments went
    // in as parsed values, so [1, 2, 3] arrives as an array and not as text.
    Json result;
    if (auto err = CallPath(world_, w_[1].Text(), args, result); !err.empty()) return err;
    if (!result.is_null()) Print(result);
    return {};
  }

  std::string Get() {
    if (w_.size() != 2) return Usage("get");
    Json value;
    if (auto err = GetPath(world_, w_[1].Text(), value); !err.empty()) return err;
    Print(value);
    return {};
  }

  std::string Set() {
    // An unquoted `set X.name two words` has four words and ends here, hence the hint about
    // quoting.
    if (w_.size() != 3) return Usage("set") + " (quote a value that holds blanks)";
    // Passes the value both parsed and as typed, since the two can differ, as with 1.50.
    return SetPath(world_, w_[1].Text(), w_[2].value, w_[2].raw);
  }

  std::string Input() {
    // A bare `input` gets an empty kind, matches no branch and falls through to the usage text.
    const std::string kind = w_.size() >= 2 ? w_[1].Text() : std::string();
    InputSink& sink = CurrentInputSink();
    if (kind == "axis") {
      if (w_.size() != 4) return Usage("input");
      const std::string name = w_[2].Text();
      double v = 0;
      if (!FiniteNumber(w_[3].value, v) || v < -1 || v > 1)
        return "expected an axis value from -1 to 1, got " + Shortened(w_[3].raw);
      sink.SetAxis(name, static_cast<float>(v));
      return {};
    }
    if (kind == "key") {
      if (w_.size() != 4) return Usage("input");
      const Json& code = w_[2].value;
      // Both limits are checked before the cast to int below. A whole number too big for int64
      // wraps to a negative one and is caught by the first test; 304.0 is refused because it
      // parses as a real number.
      if (!code.is_number_integer() || code.get<std::int64_t>() < 0 || code.get<std::int64_t>() > INT_MAX)
        return "expected a key code (a whole number), got " + Shortened(w_[2].raw);
      const std::string state = w_[3].Text();
      if (state != "down" && state != "up") return "expected down or up, got " + Shortened(w_[3].raw);
      sink.SetKey(static_cast<int>(code.get<std::int64_t>()), state == "down");
      return {};
    }
    if (kind == "gyro") {
      if (w_.size() != 5) return Usage("input");
      double v[3];
      // All three numbers are checked before the sink is called, so a bad line leaves the old rate
      // in place.
      for (int i = 0; i < 3; ++i)
        if (!FiniteNumber(w_[static_cast<std::size_t>(2 + i)].value, v[i]))
          return "expected X Y Z as numbers (radians per second)";
      sink.SetGyroRate(
          glm::vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])));
      return {};
    }
    return Usage("input");
  }

  std::string Dump() {
    if (w_.size() != 2) return Usage("dump");
    const std::string what = w_[1].Text();
    // Built in and answered before the table is searched, which is why RegisterDump refuses this
    // name.
    if (what == "scene") {
      Print(DumpScenes(world_));
      return {};
    }
    auto& dumps = TheHooks().dumps;
    auto it = dumps.find(what);
    if (it == dumps.end()) {
      std::string known = "scene";
      for (const auto& [name, provider] : dumps)
        known += ", " + name;
      // These two appear in the help, so the message says that they have no provider now rather
      // than that they are unknown.
      if (what == "save" || what == "prefs") return "nothing provides \"" + what + "\" in this run";
      return "no dump target \"" + Shortened(what) + "\" (targets: " + known + ")";
    }
    std::string error;
    Json doc = it->second(&error);
    // A provider reports failure through `error`; whatever document it returned is then dropped.
    if (!error.empty()) return error;
    Print(doc);
    return {};
  }

  std::string Disk() {
    if (w_.size() != 2) return Usage("disk");
    const std::string state = w_[1].Text();
    if (state == "full")
      files::SimulateWriteFailure(ENOSPC);
    else if (state == "readonly")
      files::SimulateWriteFailure(EROFS);
    else if (state == "ok")
      files::SimulateWriteFailure(0);
    else
      return Usage("disk");
    return {};
  }

  std::string Screenshot() {
    if (w_.size() != 2) return Usage("screenshot");
    const std::string file = w_[1].Text();
    // Catches `screenshot ""`, which has the right number of words but no file name.
    if (file.empty()) return Usage("screenshot");
    if (!TheHooks().screenshot) return "no renderer in this run";
    return TheHooks().screenshot(file);
  }

  World& world_;
  const Console::Output& output_;
  const FrameStats& stats_;
  const std::vector<Word>& w_;
};

void WriteStdout(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  // Flushed per line, so a program reading the console through a pipe sees each answer at once.
  std::fflush(stdout);
}

}  // namespace

Console::Console(World& world)
    : world_(world), output_(WriteStdout), stats_(std::make_unique<FrameStats>(world)) {}

Console::~Console() = default;

void Console::SetOutput(Output output) {
  // An empty function brings back standard output, so output_ can be called without a check.
  output_ = output ? std::move(output) : Output(WriteStdout);
}

ConsoleResult Console::Execute(std::string_view line, std::string_view where) {
  ConsoleResult result;
  // With `where` as "script:3", a failed `wait x` is logged as "script:3: wait: expected a number
  // of seconds, got x".
  std::string prefix = where.empty() ? std::string() : std::string(where) + ": ";
  auto fail = [&](const std::string& text) {
    log::Error(prefix + text);
    // Drops anything the command had already put in the result, so a failed line never makes the
    // caller wait or quit.
    result = ConsoleResult{};
    result.ok = false;
    return result;
  };
  if (line.size() > kMaxLineLength)
    return fail("line longer than " + std::to_string(kMaxLineLength) + " characters");
  std::size_t first = 0;
  while (first < line.size() && IsBlank(line[first]))
    ++first;
  // A # starts a comment only as the first character that is not blank; later in the line it is
  // part of the words.
  if (first == line.size() || line[first] == '#') return result;
  try {
    std::vector<Word> words;
    if (auto err = SplitWords(line, words); !err.empty()) return fail(err);
    Command command(world_, output_, *stats_, words);
    if (auto err = command.Run(result); !err.empty()) {
      // An error that starts with the command's own words ("tap PATH: ...") needs no second name.
      const std::string& name = words[0].raw;
      if (IsListed(name) && err.rfind(name + " ", 0) != 0) prefix += name + ": ";
      return fail(err);
    }
  } catch (const std::exception& e) {
    // Exceptions from game code or a service handler end up here, so they fail one line and not
    // the whole run.
    return fail(std::string("failed: ") + e.what());
  }
  return result;
}

void Console::RegisterDump(const std::string& name, DumpProvider provider) {
  if (name == "scene" || name.empty() || !provider) {
    log::Error("cannot register a dump target named \"" + name + "\"");
    return;
  }
  // A name that is already registered gets the new provider.
  TheHooks().dumps[name] = std::move(provider);
}

void Console::RegisterDump(const std::string& name, std::function<Json()> provider) {
  // Must be checked before wrapping: the lambda below is never empty, even around an empty
  // function, so the other overload would accept it.
  if (!provider) {
    log::Error("cannot register an empty dump target \"" + name + "\"");
    return;
  }
  RegisterDump(name, DumpProvider([p = std::move(provider)](std::string*) { return p(); }));
}

void Console::UnregisterDump(std::string_view name) {
  auto& dumps = TheHooks().dumps;
  // Removing a name that is not registered does nothing.
  if (auto it = dumps.find(name); it != dumps.end()) dumps.erase(it);
}

void Console::RegisterCommand(const std::string& name, ServiceCommand handler) {
  // An empty handler removes the command, unlike an empty dump provider, which is refused with an
  // error.
  if (!handler) {
    UnregisterCommand(name);
    return;
  }
  TheHooks().commands[name] = std::move(handler);
}

void Console::UnregisterCommand(std::string_view name) {
  auto& commands = TheHooks().commands;
  if (auto it = commands.find(name); it != commands.end()) commands.erase(it);
}

void Console::SetScreenshotHook(ScreenshotHook hook) {
  // An empty hook turns screenshots off, and the command then answers "no renderer in this run".
  TheHooks().screenshot = std::move(hook);
}

std::span<const Console::CommandHelp> Console::Commands() {
  // The table is a constant of static lifetime, so the span stays valid for the whole run.
  return kCommands;
}

}  // namespace platform::app
